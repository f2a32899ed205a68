// The command line: the bytes split at NUL into arguments, parsed as main() parses them, and each
// forced A/B value taken apart as the scene does.
#include "FuzzTarget.h"

#include "app/Options.h"
#include "services/AbTests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"jetflight"};
  std::string_view text = fuzz::Text(data, size);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  AppOptions options;
  std::string output;
  bool isError = false;
  if (ParseOptions(args, options, output, isError)) return 0;
  for (const auto& ab : options.abOverrides) {
    std::string prefix, value;
    AbTests::ParseOverride(ab, prefix, value);
  }
  return 0;
}
