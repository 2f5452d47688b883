// A record stream through the image engine's ImeRender, as the render
// program runs it: written as the job's metafile with its whole length
// posted as the document's end, rendered on this thread into a string,
// with the engine's log read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "imgengine/ime.h"
#include "win/files.h"
#include "win/paths.h"

namespace imetest {

struct Render {
  DWORD answer = 0;
  std::string output;
  std::string log;
};

inline BOOL CollectOutput(void* context, const void* data, DWORD count) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), count);
  return TRUE;
}

inline std::string LinuxPath(const char* windowsPath) {
  std::string linux;
  EXPECT_TRUE(mfp::MapPath(windowsPath, linux));
  return linux;
}

// `render` is the loaded engine's export; "C:\TEMP" must exist. With
// `threads` the job's threads ($MFP_ENCODER_THREADS) for this run.
inline Render RunEngine(ImeRenderFn render, const std::string& stream, const char* module,
                        ImeOutputCallback callback = CollectOutput, int threads = 0) {
  std::ofstream(LinuxPath("C:\\TEMP\\QLIMG1.MET"), std::ios::binary) << stream;
  HANDLE file = CreateFileA("C:\\TEMP\\QLIMG1.MET", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  RenderChannel* channel = ime::CreateRenderChannel();
  LogContext* log = ime::CreateLogContext("C:\\TEMP\\imeLog.txt");
  ime::PostDocumentEnd(channel, DWORD(stream.size()));
  RenderOptions options{sizeof(RenderOptions), 0, 4194304, {}};
  Render r;
  if (threads > 0) setenv("MFP_ENCODER_THREADS", std::to_string(threads).c_str(), 1);
  r.answer = render("QL Printer", 1, channel, module, &options, log, file, &r.output, 0, 0, callback);
  if (threads > 0) unsetenv("MFP_ENCODER_THREADS");
  CloseHandle(file);
  ime::FreeLogContext(log);
  ime::DestroyRenderChannel(channel);
  std::ifstream in(LinuxPath("C:\\TEMP\\imeLog.txt"));
  r.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  std::remove(LinuxPath("C:\\TEMP\\imeLog.txt").c_str());  // the next run's log starts empty
  return r;
}

}  // namespace imetest
