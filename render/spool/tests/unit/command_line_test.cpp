// The render program's command line: what it takes and what it refuses.
#include <gtest/gtest.h>

#include "command_line.h"
#include "imgengine/ime.h"

namespace spoolrender {
namespace {

using Args = std::vector<std::string>;

struct Good {
  Args args;
  const char* module;
  const char* library;
  DWORD job, buffer, flags;
  const char* metafile;
};

TEST(CommandLineTest, TakesTheSwitchesAsTheDriverWritesThem) {
  const Good cases[] = {
      {{"-o", "ocmprn.DLL", "-r", "imgengine.DLL", "-p", "QL Printer", "-j", "0", "-b", "4194304", "C:\\TEMP\\QLIMG0.MET"},
       "ocmprn.DLL", "imgengine.DLL", 0, 4194304, 0, "C:\\TEMP\\QLIMG0.MET"},
      // Values glued to their letters; numbers in hex and octal.
      {{"-oocmfax", "-rmy.engine", "-j0x1F", "-b010", "-g", "C:\\MY TEMP\\a b.MET"}, "ocmfax.dll", "my.engine.dll", 31,
       8, IME_OPTION_G, "C:\\MY TEMP\\a b.MET"},
      // No -r: the default library. -h is checked and not used.
      {{"x.met", "-o", "m.dll", "-h", "5"}, "m.dll", "imgengine.dll", 0, 0, 0, "x.met"},
      // A value standing alone is taken as it is, even with a dash.
      {{"-p", "-b", "-j", "7", "p"}, "", "imgengine.dll", 7, 0, 0, "p"},
  };
  for (const Good& c : cases) {
    RenderArgs a;
    std::string error;
    ASSERT_TRUE(ParseRenderArgs(c.args, &a, &error)) << c.args[0] << ": " << error;
    EXPECT_EQ(a.module, c.module);
    EXPECT_EQ(a.library, c.library);
    EXPECT_EQ(a.jobId, c.job);
    EXPECT_EQ(a.bufferSize, c.buffer);
    EXPECT_EQ(a.flags, c.flags);
    EXPECT_EQ(a.metafile, c.metafile);
  }
}

TEST(CommandLineTest, RefusesWhatItCannotTakeWhole) {
  const Args cases[] = {
      {"-b", "0", "m"},             // -b of 0
      {"-b", "x", "m"},             // no digits
      {"-j", "0xFFFFFFFF", "m"},    // all 32 bits set
      {"-j", "0x100000000", "m"},   // beyond 32 bits
      {"-h", "0", "m"},             // -h of 0
      {"-gx", "m"},                 // text behind -g
      {"-x", "m"},                  // another letter
      {"-", "m"},                   // a dash alone
      {"m", "n"},                   // two metafiles
      {"-o", "m.dll"},              // no metafile
      {"m", "-j"},                  // a switch without its value
  };
  for (const Args& c : cases) {
    RenderArgs a;
    std::string error;
    EXPECT_FALSE(ParseRenderArgs(c, &a, &error)) << c[0] << " " << c[1];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLineTest, ModuleNamesEndInDll) {
  const char* const cases[][2] = {
      {"ocmprn", "ocmprn.dll"}, {"ocmprn.DLL", "ocmprn.DLL"}, {"ocm.prn", "ocm.prn.dll"}, {"a.dll.x", "a.dll.x.dll"}};
  for (const auto& c : cases) EXPECT_EQ(ime::WithDllExtension(c[0]), c[1]);
}

}  // namespace
}  // namespace spoolrender
