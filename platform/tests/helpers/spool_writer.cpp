// Spools one 16-bit job for the spooler's tests.
//   spool_writer <output> <bytes> <seed> [hang] [stream] [title <text>]
// writes <bytes> bytes of the seed's pattern in chunks of 32767 (one page
// per chunk) to a job on <output> and closes it (exit 0; 1 when a call
// failed). With "hang" it prints "ready <job id>" on its output once the
// bytes are written and then waits, without closing, to be killed. With
// "stream" the driver's record-stream magic record comes first (outside the
// pages), so that the job goes through its printer's print processor. The
// document is "spool_writer" unless a title is given.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/spool16.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: spool_writer <output> <bytes> <seed> [hang] [stream] [title <text>]\n");
    return 2;
  }
  const size_t size = strtoul(argv[2], nullptr, 10);
  const unsigned seed = static_cast<unsigned>(strtoul(argv[3], nullptr, 10));
  bool hang = false, stream = false;
  std::string title = "spool_writer";
  for (int i = 4; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "hang") hang = true;
    else if (word == "stream") stream = true;
    else if (word == "title" && i + 1 < argc) title = argv[++i];
  }

  // The same pattern as the tests' Pattern().
  std::string data(size, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (char& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);

  HPJOB job = OpenJob(argv[1], title.data(), nullptr);
  if (job <= 0) return 1;
  char magic[8] = {'Q', 'u', 'M', 'f', 8, 0, 0, 0};
  if (stream && WriteSpool(job, magic, sizeof magic) != sizeof magic) return 1;
  for (size_t at = 0; at < size; at += SP_MAXCHUNK) {
    int n = static_cast<int>(size - at < SP_MAXCHUNK ? size - at : SP_MAXCHUNK);
    if (StartSpoolPage(job) != 1 || WriteSpool(job, data.data() + at, n) != n || EndSpoolPage(job) != 1) return 1;
  }
  if (hang) {
    printf("ready %u\n", mfp::SpoolJobIdOf(job));
    fflush(stdout);
    for (;;) pause();
  }
  return CloseJob(job) == 1 ? 0 : 1;
}
