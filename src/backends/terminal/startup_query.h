// Asks the terminal about itself once, at start-up. The queries are sent as they are,
// followed by the primary device attributes request (DA1, "CSI c"). Every terminal answers
// DA1, and terminals answer in order, so the DA1 answer completes the round: a query the
// terminal does not know costs nothing. Nothing waits for the answers at start: they are
// sorted out of the input as they come, and only what needs one (the graphics form) waits,
// for what has not yet come; a terminal that answers nothing is given up after a timeout.
//
// To add a query: append its bytes to the list the terminal back end sends at start-up
// (StartupQueries() in terminal.cpp), then read its answer from the TerminalReplies the back
// end keeps, with FindCsiReply or FindStringReply (or a parser of your own over `replies`).
// Keys typed meanwhile come out in `typed`, for the key decoder.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

struct TerminalReplies {
  std::vector<std::string> replies;  // each reply sequence whole, Esc included, as it came
  std::string typed;                 // every other byte (keys typed meanwhile), in order
  bool answered = false;             // the DA1 answer came
};

// Sorts the bytes the terminal sends into replies and typed bytes. Pure: no clock, no I/O.
// Replies are the string sequences (APC "Esc _", DCS "Esc P", OSC "Esc ]", PM "Esc ^", ended
// by ST or, for OSC, BEL), CSI sequences with a private marker (< = > ?) and the CSI
// window reports (final "t"); keys never take those forms.
class ReplyCollector {
 public:
  void Feed(std::string_view bytes);
  // The DA1 answer ("CSI ? ... c") has come.
  bool Done() const { return result_.answered; }
  // What has come; a sequence still unfinished counts as typed.
  TerminalReplies Finish();

  // While the answers come in: the replies so far, and the typed bytes sorted out so far
  // (each handed out once).
  const TerminalReplies& SoFar() const { return result_; }
  std::string TakeTyped();
  // Bytes kept back because they may still become a reply.
  bool HasPending() const { return !pending_.empty(); }
  // They begin a reply's form (a string sequence or a CSI with a private marker), not only
  // an Esc or a key's sequence; worth waiting longer for while answers are due.
  bool PendingLooksLikeReply() const;
  // Gives up on the bytes kept back: they were typed. Returns every typed byte not yet taken.
  std::string FlushPending();

 private:
  void Sort();

  std::string pending_;
  TerminalReplies result_;
};

// Writes the queries and DA1 to out_fd; false when it cannot. The caller has put the
// terminal in raw mode without echo.
bool SendQueries(int out_fd, const std::vector<std::string>& queries);

// Feeds what in_fd brings to the collector until the DA1 answer or the monotonic clock's
// deadline_ms; what has come by then is read even when the deadline is past (an end of
// input or an error ends it too).
void AwaitReplies(int in_fd, ReplyCollector& collector, int64_t deadline_ms);

// The monotonic clock the deadlines are on, in milliseconds.
int64_t QueryClockMs();

// The numeric parameters of the first CSI reply with this private marker (0: none) and final
// byte, and when `first` is given, whose first parameter is that value. Empty parameters
// are 0. Example: FindCsiReply(r, '?', 'c') gives {62, 4, 22} for "Esc[?62;4;22c".
std::optional<std::vector<int>> FindCsiReply(const TerminalReplies& replies, char marker,
                                             char final_byte, std::optional<int> first = {});

// The text of the first string reply with this introducer ('_' APC, 'P' DCS, ']' OSC) whose
// text starts with `prefix`, without the introducer and terminator. Example: "Gi=31;OK" from
// the kitty graphics answer "Esc_Gi=31;OK Esc\".
std::optional<std::string> FindStringReply(const TerminalReplies& replies, char introducer,
                                           std::string_view prefix);

}  // namespace tarnex
