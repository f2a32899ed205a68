// The text dumps of Statistics and the file they are written to.
#include "statistics/Statistics.h"

#include "engine/core/Log.h"
#include "statistics/NumberText.h"

#include <filesystem>
#include <fstream>

namespace Dovra::Statistics {
namespace {

constexpr const char* kDefaultDumpFile = "a.csv";

// A plain name stays in the working directory; anything with a folder part is refused.
std::string DumpFileName(const std::string& filaname, const char* caller) {
  // An empty name is the default argument of both dumps, so it is replaced without logging an
  // error.
  if (filaname.empty()) return kDefaultDumpFile;
  const std::filesystem::path path(filaname);
  // A name with a folder part differs from its own last component: "out/a.csv" has filename
  // "a.csv", and "out/" has an empty one. "." and ".." equal their own filename, so they need the
  // explicit checks.
  if (path == path.filename() && filaname != "." && filaname != "..") return filaname;
  engine::Log::Error(std::string(caller) + ": file name must not contain a folder: \"" + filaname + "\", writing " +
                     kDefaultDumpFile + " instead");
  return kDefaultDumpFile;
}

void WriteDump(const std::string& text, const std::string& filaname, const char* caller) {
  const std::string name = DumpFileName(filaname, caller);
  // Binary mode keeps each "\n" as one byte on every platform, so the file matches the returned
  // text; trunc replaces an earlier dump of the same name.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  // The flush makes a failure that shows only when buffered text reaches the disk count here too.
  // It is skipped once opening or writing has failed, so one failed dump logs one error.
  if (!out || !out.flush()) engine::Log::Error(std::string(caller) + ": cannot write " + name);
}

}  // namespace

std::string Statistics::DumpFunctions(const IFunction& func1, const IFunction& func2, double xMin, double xMax, int n,
                                      const std::string& filaname) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    // With xMin 0, xMax 10 and n 5, i = 2 gives 10 * 2 / 4 = 5. The separate case for n = 1 avoids
    // 0 / 0, which would make x NaN.
    const double x = n > 1 ? xMin + (xMax - xMin) * i / (n - 1) : xMin;
    text += FormatNumber(x) + ", " + FormatNumber(func1.Evaluate(x)) + ", " + FormatNumber(func2.Evaluate(x)) + "\n";
  }
  WriteDump(text, filaname, "DumpFunctions");
  return text;
}

std::string Statistics::DumpPositiveDistributionsToCsv(const std::vector<const IFunction*>& funcs, int sampleCount,
                                                       double step, double epsilon, const std::string& filaname) {
  std::string text;
  for (int i = 0; i < sampleCount; ++i) {
    const double x = i * step + epsilon;
    // The separator after x is written even when funcs is empty, so such a line ends in ", ".
    text += FormatNumber(x) + ", ";
    for (std::size_t f = 0; f < funcs.size(); ++f) {
      if (f > 0) text += ", ";
      text += FormatNumber(funcs[f]->Evaluate(x));
    }
    text += "\n";
  }
  WriteDump(text, filaname, "DumpPositiveDistributionsToCsv");
  return text;
}

}  // namespace Dovra::Statistics
