#pragma once
// A fresh, uniquely named folder under the test temporary folder, removed with its contents.

#include <string>
#include <vector>

namespace engine::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries directly inside, sorted.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

// Runs a program and returns its exit status (-1 if it did not exit normally).
int RunProcess(const std::vector<std::string>& arguments);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace engine::test
