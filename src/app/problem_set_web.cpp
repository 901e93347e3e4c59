// The page's problem sets (page/set_codec.js) use the program's own set format through
// these calls. The page puts bytes and strings into the exchange's slots; every answer is
// put into its output, from which the page copies it.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "problem_set/problem_set.h"
#include "problem_set/set_link.h"

namespace {

using tarnex::problem_set::Fault;
using tarnex::problem_set::ProblemSet;
using tarnex::problem_set::Refusal;

struct Exchange {
  std::string slots[3];  // 0: bytes; 1 and 2: strings (a name, a title, a link; the text)
  std::string output;
  ProblemSet set;        // being made, or read
};

Exchange& State() {
  static Exchange exchange;
  return exchange;
}

const std::string& Slot(int k) { return State().slots[k]; }

int Put(std::string text) {
  State().output = std::move(text);
  return static_cast<int>(State().output.size());
}

// 0, or 1 with the refusal's message in the output.
int Answer(const Refusal& refusal) {
  if (!refusal) return 0;
  Put(tarnex::problem_set::RefusalText(refusal));
  return 1;
}

}  // namespace

extern "C" {

// Room for `size` bytes in slot `k` (0..2); valid until the slot is asked for again.
EMSCRIPTEN_KEEPALIVE uint8_t* tarnex_set_slot(int k, int size) {
  std::string& slot = State().slots[k < 0 || k > 2 ? 0 : k];
  slot.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  return reinterpret_cast<uint8_t*>(slot.data());
}

EMSCRIPTEN_KEEPALIVE const uint8_t* tarnex_set_output() {
  return reinterpret_cast<const uint8_t*>(State().output.data());
}
EMSCRIPTEN_KEEPALIVE int tarnex_set_output_size() {
  return static_cast<int>(State().output.size());
}

// Slot 1 names one of the program's files.
EMSCRIPTEN_KEEPALIVE int tarnex_set_is_program_file() {
  return tarnex::problem_set::IsProgramFile(Slot(1)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int tarnex_set_max_bytes() {
  return static_cast<int>(tarnex::problem_set::MaxSetBytes());
}
EMSCRIPTEN_KEEPALIVE int tarnex_set_max_link() {
  return static_cast<int>(tarnex::problem_set::kMaxLinkChars);
}
EMSCRIPTEN_KEEPALIVE int tarnex_set_damaged_text() {
  return Put(tarnex::problem_set::RefusalText({Fault::kDamaged}));
}
EMSCRIPTEN_KEEPALIVE int tarnex_set_too_large_text() {
  return Put(tarnex::problem_set::RefusalText({Fault::kTooLarge}));
}

// Making a set: begin; add each file (name in slot 1, bytes in slot 0); make (title in
// slot 1, the text's lines in slot 2, LF between them). On 0 the set's bytes are the output.
EMSCRIPTEN_KEEPALIVE void tarnex_set_begin() { State().set = ProblemSet{}; }

EMSCRIPTEN_KEEPALIVE void tarnex_set_add_file() {
  State().set.files.push_back({Slot(1), Slot(0)});
}

EMSCRIPTEN_KEEPALIVE int tarnex_set_make() {
  ProblemSet& set = State().set;
  set.title = Slot(1);
  set.text.clear();
  const std::string& lines = Slot(2);
  for (size_t start = 0; start < lines.size();) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    set.text.push_back(lines.substr(start, end - start));
    start = end + 1;
  }
  if (int refused = Answer(tarnex::problem_set::CheckSet(set))) return refused;
  Put(tarnex::problem_set::WriteSet(set));
  return 0;
}

// Reads the set in slot 0; on 0 its parts can be asked for.
EMSCRIPTEN_KEEPALIVE int tarnex_set_read() {
  return Answer(tarnex::problem_set::ReadSet(Slot(0), State().set));
}

EMSCRIPTEN_KEEPALIVE int tarnex_set_title() { return Put(State().set.title); }
EMSCRIPTEN_KEEPALIVE int tarnex_set_text() {
  std::string text;
  const std::vector<std::string>& lines = State().set.text;
  for (size_t k = 0; k < lines.size(); ++k) text += (k ? "\n" : "") + lines[k];
  return Put(text);
}
EMSCRIPTEN_KEEPALIVE int tarnex_set_files() { return static_cast<int>(State().set.files.size()); }
EMSCRIPTEN_KEEPALIVE int tarnex_set_file_name(int k) { return Put(State().set.files.at(k).name); }
EMSCRIPTEN_KEEPALIVE int tarnex_set_file_bytes(int k) { return Put(State().set.files.at(k).bytes); }

// The link of the compressed set in slot 0 from the page's address in slot 1.
EMSCRIPTEN_KEEPALIVE int tarnex_set_link() {
  return Put(tarnex::problem_set::SetLink(Slot(1), Slot(0)));
}

// The compressed set of the link in slot 1, as the output; 1 when it holds none.
EMSCRIPTEN_KEEPALIVE int tarnex_set_link_payload() {
  std::string compressed;
  if (!tarnex::problem_set::LinkPayload(Slot(1), compressed)) return 1;
  Put(compressed);
  return 0;
}

}  // extern "C"
