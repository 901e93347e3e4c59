#include "console/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "console/faults.h"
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

namespace {
int OpenFailure() { return errno == ENOENT ? 53 : 71; }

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

void TextInput::Assign(std::string contents) {
  data_ = std::move(contents);
  pos_ = 0;
}

int TextInput::Open(const std::string& name) {
  data_.clear();
  pos_ = 0;
  if (!IsBareFileName(name)) return 5;
  std::ifstream in(name, std::ios::binary);
  if (!in) return OpenFailure();
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return 71;
  data_ = all.str();
  return 0;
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

int SaveTextFile(const std::string& name, const std::string& contents) {
  if (!IsBareFileName(name)) return 5;
  // A hidden name beside the target; O_EXCL never reuses a file someone else holds open.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = "." + name + ".save-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return kDiskNotReady;
  bool written = WriteAll(fd, contents);
  if (::close(fd) != 0) written = false;
  if (!written || std::rename(temp.c_str(), name.c_str()) != 0) {
    ::unlink(temp.c_str());
    return kDiskNotReady;
  }
  return 0;
}

int BinaryInput::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return OpenFailure();
  if (std::fseek(file_, 0, SEEK_END) != 0) return 71;
  size_ = std::ftell(file_);
  if (size_ < 0) return 71;
  return 0;
}

size_t BinaryInput::ReadAt(int64_t offset, size_t count, std::vector<uint8_t>& out) {
  out.clear();
  if (!file_ || offset < 0 || offset > size_) return 0;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  out.resize(count);
  size_t got = std::fread(out.data(), 1, count, file_);
  out.resize(got);
  return got;
}

void BinaryInput::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
}

}  // namespace tarnex
