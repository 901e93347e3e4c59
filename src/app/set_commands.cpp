/*
 * Turns a directory of program files into a set file and a link, and turns either of those back
 * into files. Making reads the files in name order, has the whole set checked, writes it, and
 * deflates the same bytes for the link. Unpacking brings a link or a file to those same bytes, so
 * that one ReadSet call judges both, then enters the target directory and compares and saves file
 * by file.
 */
#include "app/set_commands.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>

#include "console/files.h"
#include "problem_set/problem_set.h"
#include "problem_set/set_link.h"

namespace tarnex {

namespace fs = std::filesystem;
using problem_set::ProblemSet;
using problem_set::Refusal;

namespace {

constexpr char kMakeUsage[] =
    "usage: tarnex-script --make-set DIR SETFILE --title TITLE [--text LINE]... [--page URL]\n";
constexpr char kUnpackUsage[] = "usage: tarnex-script --unpack-set SETFILE|LINK DIR [--replace]\n";

// Changes into `dir` for as long as it lives, so that the program's own saving (a bare
// name, written whole or not at all) writes the files.
class InDirectory {
 public:
  // `before_` is filled before the body changes directory. If `dir` cannot be entered,
  // current_path throws, and the process stays where it was.
  explicit InDirectory(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() {
    // The form with an error code does not throw; an exception leaving a destructor would end the
    // program.
    std::error_code ec;
    fs::current_path(before_, ec);
  }

 private:
  fs::path before_;
};

}  // namespace

std::string Deflate(const std::string& bytes) {
  // The browser's "deflate-raw" CompressionStream is zlib at its defaults: the same here
  // gives the same link.
  z_stream z{};
  // Negative window bits ask zlib for a raw stream, with a 32 KB window and no header or checksum.
  // Inflate has to pass the same -15 to read it.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst case for the settings just made, so it must come after
  // deflateInit2. With that much room a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Cuts the unused part of the worst-case buffer; total_out is the length really produced.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Expands chunk by chunk, so the size is checked as the output grows. After a failure `bytes`
// keeps what was produced so far, and UnpackSetCommand uses its size to tell too large from
// damaged.
bool Inflate(const std::string& compressed, size_t max_bytes, std::string& bytes) {
  bytes.clear();
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  char chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    bytes.append(chunk, sizeof chunk - z.avail_out);
    // Stops input that expands enormously. With a limit of 20000 the first full chunk gives 16384
    // bytes and goes on; the second gives 32768 and ends the loop, so at most one chunk is held
    // beyond the limit.
    if (bytes.size() > max_bytes) break;
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // cut short
  }
  inflateEnd(&z);
  // All three tests count: the stream reached its end, nothing follows it, and the size fits. The
  // size is tested again because the last chunk can both end the stream and pass the limit.
  return rc == Z_STREAM_END && z.avail_in == 0 && bytes.size() <= max_bytes;
}

int MakeSetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) {
    err << kMakeUsage;
    return 2;
  }
  ProblemSet set;
  std::string page;
  for (size_t k = 2; k < args.size(); ++k) {
    const std::string& option = args[k];
    if (k + 1 >= args.size() || (option != "--title" && option != "--text" && option != "--page")) {
      err << "tarnex-script: unknown or incomplete option '" << option << "'\n" << kMakeUsage;
      return 2;
    }
    // Takes the next word whatever it looks like, so `--title --text` gives the title "--text". A
    // repeated --text adds a line, while a repeated --title or --page replaces the earlier value.
    const std::string& value = args[++k];
    if (option == "--title") set.title = value;
    if (option == "--text") set.text.push_back(value);
    if (option == "--page") page = value;
  }
  const fs::path dir = args[0];
  std::error_code ec;
  std::set<std::string> names;  // in name order, as the page lists them
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (problem_set::IsProgramFile(name)) names.insert(name);
  }
  // A directory that cannot be opened makes the loop above run zero times and sets `ec`, hence the
  // test after it.
  if (ec) {
    err << "tarnex-script: cannot read the directory " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  for (const std::string& name : names) {
    std::string bytes;
    if (ReadRegularFile((dir / name).string(), problem_set::MaxSetBytes(), bytes) != 0) {
      err << "tarnex-script: cannot read " << (dir / name).string() << "\n";
      return 1;
    }
    set.files.push_back({name, bytes});
  }
  // Checked before the output is opened, since opening truncates: a refused set leaves an existing
  // SETFILE as it was.
  if (Refusal refusal = problem_set::CheckSet(set)) {
    err << "tarnex-script: " << problem_set::RefusalText(refusal) << "\n";
    return 1;
  }
  const std::string bytes = problem_set::WriteSet(set);
  std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last bytes, so a late write error shows in the test below.
  file.close();
  if (!file) {
    err << "tarnex-script: cannot write " << args[1] << "\n";
    return 1;
  }
  const std::string link = problem_set::SetLink(page, Deflate(bytes));
  out << link << "\n";
  // Only a warning: the link has been printed, the set file is written, and the status stays 0.
  if (link.size() > problem_set::kMaxLinkChars)
    err << "tarnex-script: the link is " << link.size() << " characters long, too long to "
        << "pass around: give out " << args[1] << " instead (beside the page: ?set=NAME)\n";
  return 0;
}

int UnpackSetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool replace = args.size() == 3 && args[2] == "--replace";
  if (args.size() != 2 && !replace) {
    err << kUnpackUsage;
    return 2;
  }
  const std::string& source = args[0];
  std::string bytes;
  // The mark alone decides, so a file path that contains it is taken as a link too.
  if (source.find(problem_set::kLinkMark) != std::string::npos) {
    std::string compressed;
    if (!problem_set::LinkPayload(source, compressed)) {
      err << "tarnex-script: " << problem_set::RefusalText({problem_set::Fault::kDamaged}) << "\n";
      return 1;
    }
    if (!Inflate(compressed, problem_set::MaxSetBytes(), bytes)) {
      bool big = bytes.size() > problem_set::MaxSetBytes();
      err << "tarnex-script: "
          << problem_set::RefusalText({big ? problem_set::Fault::kTooLarge : problem_set::Fault::kDamaged})
          << "\n";
      return 1;
    }
  } else {
    int failure = ReadRegularFile(source, problem_set::MaxSetBytes(), bytes);
    if (failure == 7) {
      err << "tarnex-script: " << problem_set::RefusalText({problem_set::Fault::kTooLarge}) << "\n";
      return 1;
    }
    if (failure != 0) {
      err << "tarnex-script: cannot read " << source << "\n";
      return 1;
    }
  }
  ProblemSet set;
  if (Refusal refusal = problem_set::ReadSet(bytes, set)) {
    err << "tarnex-script: " << problem_set::RefusalText(refusal) << "\n";
    return 1;
  }
  out << set.title << "\n";
  for (const std::string& line : set.text) out << "  " << line << "\n";
  const fs::path dir = args[1];
  std::error_code ec;
  // A new directory of that name is made, as a student names where the files go; its parent
  // must be there already.
  if (!fs::exists(fs::symlink_status(dir, ec))) fs::create_directory(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    err << "tarnex-script: " << dir.string() << " is no directory\n";
    return 1;
  }
  // From here relative paths start at `dir`. A relative SETFILE has to be read before this, and
  // the loop below can use bare file names.
  InDirectory in(dir);
  int status = 0;
  for (const problem_set::SetFile& file : set.files) {
    std::string mine;
    bool there = fs::exists(file.name, ec);
    // Equal contents are tested first, so --replace does not rewrite an identical file. A file
    // that exists but cannot be read counts as different and is kept unless --replace is given.
    if (there && ReadRegularFile(file.name, problem_set::MaxSetBytes(), mine) == 0 &&
        mine == file.bytes) {
      out << file.name << ": the same as yours, passed over\n";
    } else if (there && !replace) {
      out << file.name << ": yours differs and is kept (--replace takes the set's)\n";
    } else if (SaveTextFile(file.name, file.bytes) != 0) {
      err << "tarnex-script: cannot write " << (dir / file.name).string() << "\n";
      // One failed write does not end the loop; the remaining files are still tried and the status
      // remembers it.
      status = 1;
    } else {
      out << file.name << ": written\n";
    }
  }
  return status;
}

}  // namespace tarnex
