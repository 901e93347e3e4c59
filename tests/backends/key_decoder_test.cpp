#include "backends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_notation.h"

namespace tarnex {
namespace {

// Feeds the chunks one after another, taking the keys ready after each, and flushes at
// the end as the terminal does when no more bytes come.
std::string Decode(const std::vector<std::string>& chunks) {
  KeyDecoder decoder;
  std::string out;
  for (const std::string& chunk : chunks) {
    decoder.Feed(chunk);
    while (auto key = decoder.Next()) out += KeyName(*key);
  }
  while (decoder.Incomplete()) {
    if (auto key = decoder.Flush()) out += KeyName(*key);
    while (auto key = decoder.Next()) out += KeyName(*key);
  }
  return out;
}

std::string Notation(const char* keys) {
  std::string error;
  auto parsed = ParseKeys(keys, &error);
  EXPECT_TRUE(parsed) << error;
  std::string out;
  if (parsed)
    for (const KeyEvent& k : *parsed) out += KeyName(k);
  return out;
}

struct Case {
  const char* bytes;
  const char* keys;  // key notation; "" for nothing
};

// What xterm 379, tmux 3.3a, rxvt and the Linux console send.
const Case kCases[] = {
    {"a", "a"},
    {"Z9 ", "Z9 "},
    {"\r", "{Enter}"},
    {"\x7f", "{Backspace}"},       // the terminal's Backspace
    {"\x08", "{Ctrl+Backspace}"},  // xterm's Ctrl+Backspace
    {"\x15", "{Ctrl+Backspace}"},  // Ctrl+U, the form every terminal sends
    {"\n", "{Ctrl+Enter}"},        // Ctrl+J
    {"\t", "{#9}"},
    {"\x01", "{#1}"},
    {"\x1b[13;5u", "{Ctrl+Enter}"},     // CSI u
    {"\x1b[27;5;13~", "{Ctrl+Enter}"},  // xterm modifyOtherKeys
    {"\x1b[127;5u", "{Ctrl+Backspace}"},
    {"\x1b[27;5;127~", "{Ctrl+Backspace}"},
    {"\x1b[27;5;8~", "{Ctrl+Backspace}"},
    {"\x1b[127;1u", "{Backspace}"},
    {"\x1b[13u", "{Enter}"},
    {"\x1b[9;2u", "{Shift+Tab}"},
    {"\x1b[Z", "{Shift+Tab}"},
    {"\x1b[27u", "{Esc}"},
    {"\x1b[106;5u", "{Ctrl+Enter}"},  // Ctrl+J reported as a key
    {"\x1b[117;5u", "{Ctrl+Backspace}"},
    {"\x1b[27;5;104~", "{#8}"},  // Ctrl+H as a key is the PC's Ctrl+H
    {"\x1b[97;3u", "{Alt+A}"},
    {"\x1b[65;2u", "A"},
    {"\x1b[97;2u", "A"},
    {"\x1b[960u", "π"},
    {"\x1b[97;9u", ""},  // Super+A: no such key
    {"\x1b[A", "{Up}"},
    {"\x1b[B", "{Down}"},
    {"\x1b[C", "{Right}"},
    {"\x1b[D", "{Left}"},
    {"\x1bOA", "{Up}"},
    {"\x1bOD", "{Left}"},
    {"\x1b[1;5D", "{Ctrl+Left}"},
    {"\x1b[1;5C", "{Ctrl+Right}"},
    {"\x1b[1;2C", "{Right}"},    // Shift+Right is Right, as on the PC
    {"\x1b[1;3A", "{ext 152}"},  // Alt+Up
    {"\x1b[1;7A", ""},           // Ctrl+Alt+Up: no PC code
    {"\x1bOd", "{Ctrl+Left}"},   // rxvt
    {"\x1bOc", "{Ctrl+Right}"},
    {"\x1b[a", "{Up}"},  // rxvt Shift+Up
    {"\x1b[H", "{Home}"},
    {"\x1b[F", "{End}"},
    {"\x1bOH", "{Home}"},
    {"\x1bOF", "{End}"},
    {"\x1b[1~", "{Home}"},
    {"\x1b[4~", "{End}"},
    {"\x1b[7~", "{Home}"},
    {"\x1b[8~", "{End}"},
    {"\x1b[1;5H", "{Ctrl+Home}"},
    {"\x1b[1;5F", "{Ctrl+End}"},
    {"\x1b[7^", "{Ctrl+Home}"},  // rxvt Ctrl
    {"\x1b[2$", "{Ins}"},        // rxvt Shift
    {"\x1b[2~", "{Ins}"},
    {"\x1b[3~", "{Del}"},
    {"\x1b[5~", "{PgUp}"},
    {"\x1b[6~", "{PgDn}"},
    {"\x1b[5;5~", "{Ctrl+PgUp}"},
    {"\x1b[6;5~", "{Ctrl+PgDn}"},
    {"\x1bOP", "{F1}"},
    {"\x1bOQ", "{F2}"},
    {"\x1bOR", "{F3}"},
    {"\x1bOS", "{F4}"},
    {"\x1b[11~", "{F1}"},
    {"\x1b[12~", "{F2}"},
    {"\x1b[13~", "{F3}"},
    {"\x1b[14~", "{F4}"},
    {"\x1b[15~", "{F5}"},
    {"\x1b[17~", "{F6}"},
    {"\x1b[18~", "{F7}"},
    {"\x1b[19~", "{F8}"},
    {"\x1b[20~", "{F9}"},
    {"\x1b[21~", "{F10}"},
    {"\x1b[23~", "{F11}"},
    {"\x1b[24~", "{F12}"},
    {"\x1b[[A", "{F1}"},  // Linux console
    {"\x1b[[B", "{F2}"},
    {"\x1b[[E", "{F5}"},
    {"\x1b[1;3P", "{Alt+F1}"},
    {"\x1b[1;3Q", "{Alt+F2}"},
    {"\x1b[1;3R", "{Alt+F3}"},
    {"\x1b[1;3S", "{Alt+F4}"},
    {"\x1bO3P", "{Alt+F1}"},      // old xterm modifier form
    {"\x1b[15;3~", "{ext 108}"},  // Alt+F5
    {"\x1b[1;2P", "{ext 84}"},    // Shift+F1
    {"\x1b[21;5~", "{ext 103}"},  // Ctrl+F10
    {"\x1b[57361u", "{F12}"},     // kitty's Print Screen
    // The kitty keyboard protocol with its escape codes disambiguated.
    {"\x1b[27u", "{Esc}"},
    {"\x1b[115;3u", "{Alt+S}"},
    {"\x1b[101;3u", "{Alt+E}"},
    {"\x1b[13;5u", "{Ctrl+Enter}"},
    {"\x1b[57399u", "0"},  // the keypad, reported apart from the main keys
    {"\x1b[57408;129u", "9"},  // with Num Lock
    {"\x1b[57409u", "."},
    {"\x1b[57413u", "+"},
    {"\x1b[57415u", "="},
    {"\x1b[57414u", "{Enter}"},
    {"\x1b[57414;5u", "{Ctrl+Enter}"},
    {"\x1b[57417u", "{Left}"},
    {"\x1b[57420u", "{Down}"},
    {"\x1b[57423u", "{Home}"},
    {"\x1b[57426u", "{Del}"},
    {"\x1b[57427u", ""},  // keypad Begin
    {"\x1b[57428u", ""},
    {"\x1b"
     "a",
     "{Alt+A}"},
    {"\x1bq", "{Alt+Q}"},
    {"\x1bZ", "{Alt+Z}"},
    {"\x1bOM", "{Enter}"},  // keypad Enter in application mode
    {"\x1bOk", "+"},
    {"π", "π"},
    {"µ", "µ"},
    {"ε", "ε"},
    {"Ω", "Ω"},
    {"√", "√"},
    {"é", "é"},
    {"\xe2\x82\xac", ""},  // the euro sign has no CP437 code
    {"\x1b[99~", ""},
    {"\x1b[?1;2c", ""},  // a terminal's answer, not a key
    {"\x1b[<0;3;4M", ""},
    {"\x1b[200~", ""},
    {"\x1b[I", ""},  // focus in
    {"\x1b[E", ""},  // keypad 5
    {"\x1b!", ""},   // Alt+! has no PC code
    {"\x1b\x7f", ""},
    {"\x00", ""},
};

TEST(KeyDecoderTest, DecodesEachSequenceWholeAndSplitAnywhere) {
  for (const Case& c : kCases) {
    std::string bytes = c.bytes[0] ? c.bytes : std::string(1, '\0');
    std::string want = Notation(c.keys);
    EXPECT_EQ(Decode({bytes}), want) << "bytes " << testing::PrintToString(bytes);
    for (size_t cut = 1; cut < bytes.size(); ++cut)
      EXPECT_EQ(Decode({bytes.substr(0, cut), bytes.substr(cut)}), want)
          << "bytes " << testing::PrintToString(bytes) << " cut at " << cut;
  }
}

TEST(KeyDecoderTest, SequencesInARowComeApartIntoTheirKeys) {
  std::string all;
  std::string want;
  for (const Case& c : kCases) {
    if (!c.bytes[0]) continue;
    all += c.bytes;
    want += Notation(c.keys);
  }
  EXPECT_EQ(Decode({all}), want);
  // One byte at a time, as a slow line delivers them.
  std::vector<std::string> bytes;
  for (char b : all) bytes.emplace_back(1, b);
  EXPECT_EQ(Decode(bytes), want);
}

TEST(KeyDecoderTest, LoneEscWaitsForTheNextByteOrAFlush) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.Next());
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_EQ(decoder.Flush(), (KeyEvent{27, 0}));
  EXPECT_FALSE(decoder.Incomplete());
  // After the flush a letter is only a letter.
  decoder.Feed("a");
  EXPECT_EQ(decoder.Next(), (KeyEvent{'a', 0}));
  // Without it the letter makes Alt+A.
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.Next());
  decoder.Feed("a");
  EXPECT_EQ(decoder.Next(), (KeyEvent{0, 30}));
}

TEST(KeyDecoderTest, EscapesTypedQuicklyStayEscapes) {
  EXPECT_EQ(Decode({"\x1b\x1b\x1b"}), "{Esc}{Esc}{Esc}");
  EXPECT_EQ(Decode({"\x1b\x1b[A"}), "{Esc}{Up}");
  EXPECT_EQ(Decode({"\x1b", "\x1b", "\x1b"}), "{Esc}{Esc}{Esc}");
}

TEST(KeyDecoderTest, StartsOfSequencesLeftAloneMeanWhatTheyCan) {
  EXPECT_EQ(Decode({"\x1bO"}), "{Alt+O}");
  EXPECT_EQ(Decode({"\x1b["}), "");
  EXPECT_EQ(Decode({"\x1b[1;5"}), "");
  EXPECT_EQ(Decode({"\xcf"}), "");  // half a UTF-8 character
  EXPECT_EQ(Decode({"\x1b[["}), "");
}

TEST(KeyDecoderTest, BrokenAndOverlongSequencesAreNeverTyped) {
  // A sequence cut short by a new one: only the new one counts.
  EXPECT_EQ(Decode({"\x1b[1\x1b[B"}), "{Down}");
  EXPECT_EQ(Decode({"\x1b[12\rx"}), "{Enter}x");
  EXPECT_EQ(Decode({"\x1bO\x1bOP"}), "{Alt+O}{F1}");
  // Garbage parameters far beyond any key, then its final byte, then a real key.
  std::string junk = "\x1b[" + std::string(200, '1') + ";" + std::string(100, '2');
  EXPECT_EQ(Decode({junk, "~z"}), "z");
  EXPECT_EQ(Decode({junk + "~z"}), "z");
  // UTF-8 broken off by an ASCII byte, and stray continuation bytes.
  EXPECT_EQ(Decode({"\xcfq\x80\xbf"}), "q");
  EXPECT_EQ(Decode({"\xe2\x88", "\x9a"}), "√");
}

TEST(KeyDecoderTest, AnOverlongSequenceCutOffEndsAtThePauseAndEatsNoKeyAfterIt) {
  for (const char* start : {"\x1b[", "\x1bO"}) {
    KeyDecoder decoder;
    decoder.Feed(start + std::string(45, '1'));
    EXPECT_FALSE(decoder.Next());
    EXPECT_TRUE(decoder.Incomplete()) << start;  // the caller waits the escape time
    EXPECT_FALSE(decoder.Flush());
    EXPECT_FALSE(decoder.Incomplete());
    // Typed after the pause: each key arrives, the first letter too.
    decoder.Feed("12a");
    EXPECT_EQ(decoder.Next(), (KeyEvent{'1', 0})) << start;
    EXPECT_EQ(decoder.Next(), (KeyEvent{'2', 0}));
    EXPECT_EQ(decoder.Next(), (KeyEvent{'a', 0}));
    EXPECT_FALSE(decoder.Incomplete());
  }
  // Its rest arriving without a pause is dropped up to its final byte.
  EXPECT_EQ(Decode({"\x1bO" + std::string(45, '1'), "11Pz"}), "z");
}

TEST(KeyDecoderTest, EightBitMetaCharactersNameTheirAltKeys) {
  EXPECT_EQ(AltKeyOfMetaCharacter(U'ó'), (KeyEvent{0, 31}));  // Alt+S
  EXPECT_EQ(AltKeyOfMetaCharacter(U'ì'), (KeyEvent{0, 38}));  // Alt+L
  EXPECT_EQ(AltKeyOfMetaCharacter(U'å'), (KeyEvent{0, 18}));  // Alt+E
  EXPECT_EQ(AltKeyOfMetaCharacter(U'Ó'), (KeyEvent{0, 31}));  // with Shift
  for (char32_t other : {U's', U'°', U'ß', U'ü', U'π', U'\x80'})  // not letters with the 8th bit
    EXPECT_FALSE(AltKeyOfMetaCharacter(other)) << static_cast<int>(other);
}

TEST(KeyDecoderTest, BackspaceFollowsTheTerminalsEraseCharacter) {
  KeyDecoder decoder;
  decoder.SetBackspaceByte(8);  // a terminal whose Backspace sends ^H
  decoder.Feed("\x08\x7f\x15");
  EXPECT_EQ(decoder.Next(), (KeyEvent{8, 0}));
  EXPECT_EQ(decoder.Next(), (KeyEvent{127, 0}));
  EXPECT_EQ(decoder.Next(), (KeyEvent{127, 0}));  // Ctrl+U stays Ctrl+Backspace
  decoder.SetBackspaceByte(127);
  decoder.Feed("\x7f\x08");
  EXPECT_EQ(decoder.Next(), (KeyEvent{8, 0}));
  EXPECT_EQ(decoder.Next(), (KeyEvent{127, 0}));
}

TEST(KeyDecoderTest, ResetForgetsAHalfSequence) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[1;");
  EXPECT_FALSE(decoder.Next());
  decoder.Reset();
  decoder.Feed("5C");
  EXPECT_EQ(decoder.Next(), (KeyEvent{'5', 0}));
  EXPECT_EQ(decoder.Next(), (KeyEvent{'C', 0}));
}

}  // namespace
}  // namespace tarnex
