// Every asset file is well-formed JSON (each loader then checks its own fields).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

TEST(Assets, EveryJsonFileParses) {
  namespace fs = std::filesystem;
  if (!fs::exists(ORBITFALL_ASSET_DIR)) GTEST_SKIP() << "no assets yet";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(ORBITFALL_ASSET_DIR)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << entry.path() << " is not valid JSON";
  }
  EXPECT_GT(files, 0);
}

}  // namespace
