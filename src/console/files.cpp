#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console/faults.h"
#include "console/file_keeper.h"
#include "console/number_text.h"

namespace tarnex {

bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::string FormatItems(std::initializer_list<Item> items, int& column) {
  std::string text;
  for (const Item& item : items) {
    std::string part;
    switch (item.kind) {
      case Item::Kind::kText: part = item.text; break;
      case Item::Kind::kNumber: part = NumberText(item.number) + " "; break;
      case Item::Kind::kInteger: part = NumberText(item.n) + " "; break;
      case Item::Kind::kZone: {
        int next = ((column - 1) / 14 + 1) * 14 + 1;
        part = std::string(static_cast<size_t>(next - column), ' ');
        break;
      }
      case Item::Kind::kTab:
        if (item.n > column) part = std::string(static_cast<size_t>(item.n - column), ' ');
        break;
      case Item::Kind::kBlanks: part = std::string(static_cast<size_t>(std::max(0, item.n)), ' ');
    }
    text += part;
    column += static_cast<int>(part.size());
  }
  return text;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

int ReadRegularFile(const std::string& path, size_t max_bytes, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == EIO || errno == ENOMEM ? kDiskNotReady : kFileNotFound;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kFileNotFound;
  }
  // One byte more than the bound tells a file that is too large without trusting its size.
  std::string bytes(max_bytes + 1, '\0');
  size_t got = 0;
  int failure = kNoFailure;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failure = kDiskNotReady;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failure == kNoFailure && got > max_bytes) failure = kFileTooLarge;
  if (failure != kNoFailure) return failure;
  bytes.resize(got);
  out = std::move(bytes);
  return kNoFailure;
}

namespace {

// One separator after an item: a comma, or a line end (CR LF or LF).
void SkipSeparator(const std::string& data, size_t& pos) {
  if (pos < data.size() && data[pos] == ',') {
    ++pos;
  } else {
    if (pos < data.size() && data[pos] == '\r') ++pos;
    if (pos < data.size() && data[pos] == '\n') ++pos;
  }
}
}  // namespace

void TextInput::SkipByteOrderMark() {
  start_ = data_.size() - WithoutByteOrderMark(data_).size();
  pos_ = start_;
}

void TextInput::Assign(std::string contents) {
  data_ = std::move(contents);
  SkipByteOrderMark();
}

int TextInput::Open(const std::string& name, size_t max_bytes) {
  data_.clear();
  start_ = pos_ = 0;
  if (!IsBareFileName(name)) return kIllegalFunctionCall;
  int failure = ReadRegularFile(name, max_bytes, data_);
  SkipByteOrderMark();
  return failure;
}

bool TextInput::ReadItem(std::string& item) {
  item.clear();
  while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
  if (pos_ >= data_.size()) return false;
  if (data_[pos_] == '"') {
    ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && data_[pos_] != '\n' &&
           data_[pos_] != '\r')
      item += data_[pos_++];
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
    while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
  } else {
    while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\n' &&
           data_[pos_] != '\r')
      item += data_[pos_++];
    while (!item.empty() && item.back() == ' ') item.pop_back();
  }
  SkipSeparator(data_, pos_);
  return true;
}

bool TextInput::ReadNumber(float& value, int* failure) {
  // A number also ends at a blank: the files put two numbers on a line a zone apart.
  auto ends_field = [](char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; };
  while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
  if (pos_ >= data_.size()) return false;
  size_t start = pos_;
  while (pos_ < data_.size() && !ends_field(data_[pos_])) ++pos_;
  value = ParseNumber(std::string_view(data_).substr(start, pos_ - start), failure);
  while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
  SkipSeparator(data_, pos_);
  return true;
}

bool TextInput::ReadLine(std::string& line) {
  line.clear();
  if (pos_ >= data_.size()) return false;
  while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') line += data_[pos_++];
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  return true;
}

int TextOutput::Open(const std::string& name) {
  open_ = false;
  text_.clear();
  column_ = 1;
  if (!IsBareFileName(name)) return 5;
  name_ = name;
  open_ = true;
  return 0;
}

void TextOutput::Write(std::initializer_list<Item> items) {
  if (open_) text_ += FormatItems(items, column_);
}

void TextOutput::WriteLine(std::initializer_list<Item> items) {
  if (!open_) return;
  Write(items);
  text_ += "\r\n";
  column_ = 1;
}

int TextOutput::Close() {
  if (!open_) return 0;
  open_ = false;
  return SaveTextFile(name_, text_);
}

namespace {

// Writes all of `contents` to `fd` and makes it durable; false on any failure.
bool WriteAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

// A failure to make or replace a file: the user's lack of permission, or the disk's fault.
int SaveFailure(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? kPermissionDenied : kDiskNotReady;
}

int SaveTextFile(const std::string& name, const std::string& contents) {
  if (!IsBareFileName(name)) return 5;
  // A file its owner made read-only is not replaced, though the directory would allow it.
  struct stat old {};
  const bool replacing = ::stat(name.c_str(), &old) == 0;
  if (replacing && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
    return SaveFailure(errno);
  // A hidden name beside the target; O_EXCL never reuses a file someone else holds open.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = "." + name + ".save-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return SaveFailure(errno);
  // The file that is replaced keeps who may read it: a private one stays private.
  bool written = (!replacing || ::fchmod(fd, old.st_mode & 0777) == 0) && WriteAll(fd, contents);
  if (::close(fd) != 0) written = false;
  // Where the files are also kept elsewhere (the browser's store), kept there first.
  if (written) written = KeepFile(temp, name, true) == Kept::kKept;
  if (!written) {
    ::unlink(temp.c_str());
    return kDiskNotReady;
  }
  if (std::rename(temp.c_str(), name.c_str()) != 0) {
    int failure = SaveFailure(errno);
    ::unlink(temp.c_str());
    return failure;
  }
  return 0;
}

}  // namespace tarnex
