// LPR job numbers that differ between the jobs of this computer, whichever
// process sends them: an LPD server refuses a job whose control file name
// ("cfA" number host) it still holds.
#pragma once

namespace tcpmon {

// The next job number (1, 2, ... 999, 0, 1 ...), counted in the file
// "LPRJOB.NUM" of the monitor's spool folder under an exclusive lock, so
// that the jobs of every process and thread take turns. False with the
// error set when the counter cannot be read or written.
bool NextLprJobNumber(unsigned& number);

}  // namespace tcpmon
