/*
 * Edits INI files through the profile writers and compares the result byte for byte, because an
 * edit may touch no more than the lines it concerns. The first tests cover the edits themselves,
 * duplicates, new files and text that must be refused. The later ones put things other than a
 * plain writable file at the name, such as folders, pipes, links and read-only files, and check
 * that the write fails, sets the last error and leaves them in place. Folder listings show whether
 * a temporary file was left over.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "profile_support.h"
#include "win/errors.h"
#include "win/profile.h"

namespace mfp::test {
namespace {

constexpr const char* kIni = "C:\\DATA\\settings.ini";

// Hand-written: comments, LF lines in one section, no final line end.
const std::string kOriginal =
    "; Settings written by hand\r\n"
    "[First]\r\n"
    "a=1\r\n"
    "; comment in first\r\n"
    "b = 2\r\n"
    "\r\n"
    "[Second]\n"
    "x=old\n"
    "bare line\n"
    "\n"
    "[Third]\r\n"
    "z=3";

class ProfileWriteTest : public ProfileFixture {
 protected:
  // Names in the file's folder, to find temporary files left behind.
  std::vector<std::string> FolderEntries(const std::string& windowsDir) {
    std::vector<std::string> names;
    // A folder that cannot be opened yields an empty list. Names come in the directory's own
    // order, so callers compare a single name or the count.
    if (DIR* d = opendir(LinuxPath(windowsDir).c_str())) {
      while (struct dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
};

// Each edit changes only its lines; everything else stays byte for byte.
TEST_F(ProfileWriteTest, EditsKeepTheRestOfTheFile) {
  struct Case {
    const char* what;
    // Run later by the loop, once the file has been put back to kOriginal.
    std::function<BOOL()> edit;
    // Replacing a section drops its comments along with its keys but keeps the blank line that
    // follows, whereas deleting a section takes that blank line too. Entries are tidied on the
    // way, so " q = 2 " becomes q=2, and a ;note entry is accepted as a line of its own.
    std::string expected;
  };
  // Builds the expected file by swapping the first occurrence of from. The text must occur in
  // kOriginal: otherwise find gives npos and replace throws.
  auto replaced = [](const std::string& from, const std::string& to) {
    std::string s = kOriginal;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // A replaced line is written without blanks around '=' and keeps the key as spelled in the file:
  // writing B turns "b = 2" into b=two. A new key goes after the section's last non-blank line,
  // before the blank one, and ends in CR LF even in the LF section. Since z=3 has no line end,
  // additions after it first supply one; a new section then gets a blank line before its header,
  // hence the two CR LF pairs in front of [Fourth].
  const Case cases[] = {
      {"replace", [] { return WritePrivateProfileString("first", "B", "two", kIni); },
       replaced("b = 2\r\n", "b=two\r\n")},
      {"add key", [] { return WritePrivateProfileString("First", "c", "new", kIni); },
       replaced("b = 2\r\n", "b = 2\r\nc=new\r\n")},
      {"add key to LF section", [] { return WritePrivateProfileString("SECOND", "y", "added", kIni); },
       replaced("bare line\n", "bare line\ny=added\r\n")},
      {"add key after last line", [] { return WritePrivateProfileString("Third", "w", "4", kIni); },
       kOriginal + "\r\nw=4\r\n"},
      {"add section", [] { return WritePrivateProfileString("Fourth", "k", "v", kIni); },
       kOriginal + "\r\n\r\n[Fourth]\r\nk=v\r\n"},
      {"delete key", [] { return WritePrivateProfileString("First", "a", nullptr, kIni); },
       replaced("a=1\r\n", "")},
      {"delete key of LF section", [] { return WritePrivateProfileString("Second", "X", nullptr, kIni); },
       replaced("x=old\n", "")},
      {"delete section", [] { return WritePrivateProfileString("second", nullptr, nullptr, kIni); },
       replaced("[Second]\nx=old\nbare line\n\n", "")},
      {"delete last section", [] { return WritePrivateProfileString("Third", nullptr, nullptr, kIni); },
       replaced("[Third]\r\nz=3", "")},
      {"same value", [] { return WritePrivateProfileString("First", "a", "1", kIni); }, kOriginal},
      {"delete missing key", [] { return WritePrivateProfileString("First", "none", nullptr, kIni); },
       kOriginal},
      {"delete missing section", [] { return WritePrivateProfileString("None", nullptr, nullptr, kIni); },
       kOriginal},
      {"replace section", [] { return WritePrivateProfileSection("First", "p=1\0 q = 2 \0;note\0", kIni); },
       replaced("a=1\r\n; comment in first\r\nb = 2\r\n", "p=1\r\nq = 2\r\n;note\r\n")},
      {"empty section", [] { return WritePrivateProfileSection("Second", "\0", kIni); },
       replaced("x=old\nbare line\n", "")},
      {"new section", [] { return WritePrivateProfileSection("New", "k=v\0", kIni); },
       kOriginal + "\r\n\r\n[New]\r\nk=v\r\n"},
      {"delete by section writer", [] { return WritePrivateProfileSection("First", nullptr, kIni); },
       replaced("[First]\r\na=1\r\n; comment in first\r\nb = 2\r\n\r\n", "")},
  };
  for (const Case& c : cases) {
    // Starting afresh keeps the cases independent of their order.
    PutFile(kIni, kOriginal);
    // Edits with nothing to do, such as deleting a missing key, also count as success.
    EXPECT_TRUE(c.edit()) << c.what;
    EXPECT_EQ(FileBytes(kIni), c.expected) << c.what;
  }
  EXPECT_EQ(FolderEntries("C:\\DATA"), std::vector<std::string>{"settings.ini"});
}

TEST_F(ProfileWriteTest, WrittenValuesReadBack) {
  // The writer does not create this folder, so it has to exist before the first write.
  ASSERT_TRUE(MakeDirs(LinuxPath("C:\\DATA")));
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v1", kIni));
  ASSERT_TRUE(WritePrivateProfileString("S", "high", "\xC9t\xE9 \xA0", kIni));
  // The first '=' ends the key, so a value may contain more of them.
  ASSERT_TRUE(WritePrivateProfileString("S", "eq", "a=b", kIni));
  char buf[64];
  EXPECT_EQ(GetPrivateProfileString("s", "K", "", buf, sizeof buf, kIni), 2u);
  EXPECT_STREQ(buf, "v1");
  GetPrivateProfileString("S", "high", "", buf, sizeof buf, kIni);
  EXPECT_STREQ(buf, "\xC9t\xE9 \xA0");
  GetPrivateProfileString("S", "eq", "", buf, sizeof buf, kIni);
  EXPECT_STREQ(buf, "a=b");
  // New keys follow in the order written, and the first section of a new file gets no blank line
  // before it.
  EXPECT_EQ(FileBytes(kIni), "[S]\r\nk=v1\r\nhigh=\xC9t\xE9 \xA0\r\neq=a=b\r\n");
}

TEST_F(ProfileWriteTest, DuplicatesAreWrittenAndDeletedWhole) {
  PutFile(kIni, "[D]\r\nk=1\r\nK=2\r\n[Other]\r\no=1\r\n[d]\r\nk=3\r\n");
  // Replacing changes the first match and leaves K=2 alone; a read finds the first match as well,
  // so it sees the new value.
  ASSERT_TRUE(WritePrivateProfileString("D", "k", "new", kIni));
  EXPECT_EQ(FileBytes(kIni), "[D]\r\nk=new\r\nK=2\r\n[Other]\r\no=1\r\n[d]\r\nk=3\r\n");
  // Deleting removes both k and K, or the old K=2 would come to light. The later [d] section keeps
  // its key, since a read does not look there.
  ASSERT_TRUE(WritePrivateProfileString("D", "k", nullptr, kIni));
  EXPECT_EQ(FileBytes(kIni), "[D]\r\n[Other]\r\no=1\r\n[d]\r\nk=3\r\n");
  // Deleting a section removes every section of the name, so it reads as gone.
  ASSERT_TRUE(WritePrivateProfileString("d", nullptr, nullptr, kIni));
  EXPECT_EQ(FileBytes(kIni), "[Other]\r\no=1\r\n");
  PutFile(kIni, "[D]\r\nk=1\r\n[Other]\r\no=1\r\n[d]\r\nk=3\r\n");
  // Writing a whole section fills the first one of the name and removes the later [d].
  ASSERT_TRUE(WritePrivateProfileSection("D", "n=1\0", kIni));
  EXPECT_EQ(FileBytes(kIni), "[D]\r\nn=1\r\n[Other]\r\no=1\r\n");
}

TEST_F(ProfileWriteTest, NewFilesAndTheWindowsDirectory) {
  ASSERT_TRUE(WritePrivateProfileString("New", "k", "v", "fresh.ini"));
  EXPECT_EQ(FileBytes("C:\\WINDOWS\\fresh.ini"), "[New]\r\nk=v\r\n");
  ASSERT_TRUE(WriteProfileString("TCPIPPorts", "IP_10.0.0.5", "10.0.0.5,0,9100,0,,"));
  // The literal's own terminator supplies the second zero that ends the entry list.
  ASSERT_TRUE(WriteProfileSection("intl", "iMeasure=0\0sDecimal=,\0"));
  EXPECT_EQ(FileBytes("C:\\WINDOWS\\WIN.INI"),
            "[TCPIPPorts]\r\nIP_10.0.0.5=10.0.0.5,0,9100,0,,\r\n\r\n[intl]\r\niMeasure=0\r\nsDecimal=,\r\n");
  char buf[64];
  // Each of the two entries has 10 characters and a zero, 22 in all; the list's final zero is not
  // counted.
  EXPECT_EQ(GetProfileSection("intl", buf, sizeof buf), 22u);
  ASSERT_TRUE(WriteProfileString("TCPIPPorts", "IP_10.0.0.5", nullptr));
  // The section is still there but has no keys left, so the key list is the empty default.
  EXPECT_EQ(GetProfileString("TCPIPPorts", nullptr, "", buf, sizeof buf), 0u);
  // The existing file's case is found; no second file appears.
  ASSERT_TRUE(WritePrivateProfileString("New", "k2", "v2", "C:\\windows\\FRESH.INI"));
  EXPECT_EQ(FileBytes("C:\\WINDOWS\\fresh.ini"), "[New]\r\nk=v\r\nk2=v2\r\n");
  // Deleting from a missing file creates nothing.
  ASSERT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, "C:\\DATA\\none.ini"));
  // Success was reported above, so the file's absence has to be checked on disk.
  EXPECT_EQ(access(LinuxPath("C:\\DATA\\none.ini").c_str(), F_OK), -1);
  // Other missing folders are not made.
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "C:\\NoSuchDir\\x.ini"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileWriteTest, RefusesTextThatWouldNotReadBack) {
  PutFile(kIni, kOriginal);
  struct Case {
    const char* what;
    // Each text would read back as something else: a line break starts a new line, [T] becomes a
    // header, ;k a comment, and k=v would split at the first '='.
    std::function<BOOL()> write;
  } cases[] = {
      {"CR LF in value", [] { return WritePrivateProfileString("S", "k", "a\r\n[Evil]\r\nx=1", kIni); }},
      {"LF in key", [] { return WritePrivateProfileString("S", "k\nx", "v", kIni); }},
      {"LF in section", [] { return WritePrivateProfileString("S\n[T]", "k", "v", kIni); }},
      {"= in key", [] { return WritePrivateProfileString("S", "k=v", "w", kIni); }},
      {"header key", [] { return WritePrivateProfileString("S", "[T]", "w", kIni); }},
      {"comment key", [] { return WritePrivateProfileString("S", ";k", "w", kIni); }},
      {"empty key", [] { return WritePrivateProfileString("S", "  ", "w", kIni); }},
      {"no section", [] { return WritePrivateProfileString(nullptr, "k", "w", kIni); }},
      {"header entry", [] { return WritePrivateProfileSection("S", "k=1\0[T]\0", kIni); }},
      {"entry without key", [] { return WritePrivateProfileSection("S", "=1\0", kIni); }},
      {"LF in entry", [] { return WritePrivateProfileSection("S", "k=1\nj=2\0", kIni); }},
      {"no section name", [] { return WritePrivateProfileSection(nullptr, "k=1\0", kIni); }},
  };
  for (const Case& c : cases) {
    // Reset for each case so that an error left by the one before cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(c.write()) << c.what;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.what;
  }
  // Refusal comes before any change: after all the cases the file still has its original bytes.
  EXPECT_EQ(FileBytes(kIni), kOriginal);
  // A null section is refused when there is a key to write, but with section, key and value all
  // null there is nothing to write and the call succeeds.
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, kIni));
}

TEST_F(ProfileWriteTest, PathsEscapingTheRootAreRefused) {
  // In the last path the first .. cancels DATA and the second would leave the drive.
  for (const char* path : {"..\\..\\..\\etc\\evil.ini", "C:\\..\\evil.ini", "C:\\DATA\\..\\..\\evil.ini"}) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path)) << path;
    EXPECT_NE(GetLastError(), 0u) << path;
    char buf[16];
    // Reading from a refused path behaves like reading a missing file.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", buf, sizeof buf, path), 4u) << path;
    EXPECT_STREQ(buf, "dflt");
  }
  struct stat st;
  // This is where C:\..\evil.ini would land if the .. were applied to the drive's folder, which
  // lies directly below root_.
  EXPECT_NE(stat((root_ + "/evil.ini").c_str(), &st), 0);
}

// What stands in the file's place cannot be read: it reads as missing and
// writes fail, with the last error set, without waiting or crashing.
TEST_F(ProfileWriteTest, UnreadableFilesReadAsMissingAndRefuseWrites) {
  std::string dir = LinuxPath("C:\\DATA");
  ASSERT_TRUE(MakeDirs(dir + "/folder.ini"));
  // A plain blocking open of a pipe for reading waits for a writer, so a careless reader would
  // hang the test here rather than fail it.
  ASSERT_EQ(mkfifo((dir + "/fifo.ini").c_str(), 0600), 0);
  // The link names itself, so following it can only end in an error.
  ASSERT_EQ(symlink("loop.ini", (dir + "/loop.ini").c_str()), 0);
  // The target's folder does not exist either, so the link leads nowhere.
  ASSERT_EQ(symlink("nowhere/x.ini", (dir + "/dangling.ini").c_str()), 0);
  std::vector<std::string> names = {"folder.ini", "fifo.ini", "loop.ini", "dangling.ini"};
  if (geteuid() != 0) {  // permissions do not stop root
    PutFile("C:\\DATA\\locked.ini", "[S]\r\nk=secret\r\n");
    chmod((dir + "/locked.ini").c_str(), 0);
    names.push_back("locked.ini");
  }
  for (const std::string& name : names) {
    std::string path = "C:\\DATA\\" + name;
    char buf[16];
    SetLastError(0);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", buf, sizeof buf, path.c_str()), 4u) << name;
    EXPECT_STREQ(buf, "dflt") << name;
    EXPECT_NE(GetLastError(), 0u) << name;
    // The integer form falls back to its default in the same way.
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 5, path.c_str()), 5u) << name;
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path.c_str())) << name;
    EXPECT_NE(GetLastError(), 0u) << name;
  }
  struct stat st;
  // lstat looks at the entry itself. The pipe must still be a pipe, which it would not be if a
  // write had put a new file in its place.
  ASSERT_EQ(lstat((dir + "/fifo.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ProfileWriteTest, KeepsTheFilesMode) {
  PutFile("C:\\DATA\\real.ini", "[S]\r\nk=1\r\n");
  std::string dir = LinuxPath("C:\\DATA");
  // An uncommon mode, so that a rewrite which creates a new file with default permissions is
  // noticed.
  ASSERT_EQ(chmod((dir + "/real.ini").c_str(), 0640), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", "C:\\DATA\\real.ini"));
  struct stat st;
  ASSERT_EQ(stat((dir + "/real.ini").c_str(), &st), 0);
  // The wider mask also covers the set-id and sticky bits, which must not appear.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FileBytes("C:\\DATA\\real.ini"), "[S]\r\nk=2\r\n");
}

// A read-only file (no owner write bit) is not rewritten, whoever runs.
TEST_F(ProfileWriteTest, ReadOnlyFilesAreNotRewritten) {
  PutFile("C:\\DATA\\ro.ini", "[S]\r\nk=1\r\n");
  // Root could still write to a file of mode 0444, so the refusal must come from looking at the
  // mode, not from a failing open.
  ASSERT_EQ(chmod(LinuxPath("C:\\DATA\\ro.ini").c_str(), 0444), 0);
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", "C:\\DATA\\ro.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(FileBytes("C:\\DATA\\ro.ini"), "[S]\r\nk=1\r\n");
  // Reading is not affected by the missing write bit.
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "C:\\DATA\\ro.ini"), 1u);
}

// A symbolic link at the INI name is treated as the platform's file opens
// treat it: not followed, not replaced. Reads find no file, writes fail
// with ERROR_ACCESS_DENIED, and the link and what it points at stay.
TEST_F(ProfileWriteTest, LinksAtTheNameAreNeitherFollowedNorReplaced) {
  // Lies directly in the root, beside the drive folders, so no C: path names it except through a
  // link.
  const std::string outside = root_ + "/outside.ini";
  std::ofstream(outside, std::ios::binary) << "[S]\r\nk=1\r\n";
  ASSERT_EQ(chmod(outside.c_str(), 0640), 0);
  PutFile("C:\\DATA\\real.ini", "[S]\r\nk=1\r\n");
  std::string dir = LinuxPath("C:\\DATA");
  // A relative target, which resolves to real.ini in the link's own folder: even a link that stays
  // inside the folder is refused.
  ASSERT_EQ(symlink("real.ini", (dir + "/inside.ini").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (dir + "/outside.ini").c_str()), 0);
  ASSERT_TRUE(MakeDirs(LinuxPath("C:\\WINDOWS")));
  ASSERT_EQ(symlink(outside.c_str(), (LinuxPath("C:\\WINDOWS") + "/WIN.INI").c_str()), 0);

  // Covers replacing a key, deleting a key, deleting a section, replacing a section and adding
  // one, so that no kind of edit gets past the link check.
  const std::function<BOOL(const char*)> writes[] = {
      [](const char* f) { return WritePrivateProfileString("S", "k", "2", f); },
      [](const char* f) { return WritePrivateProfileString("S", "k", nullptr, f); },
      [](const char* f) { return WritePrivateProfileString("S", nullptr, nullptr, f); },
      [](const char* f) { return WritePrivateProfileSection("S", "k=3\0", f); },
      [](const char* f) { return WritePrivateProfileString("New", "k", "4", f); },
  };
  for (const char* name : {"C:\\DATA\\inside.ini", "C:\\DATA\\outside.ini", "C:\\WINDOWS\\WIN.INI"}) {
    // The stored value is 1; getting the default 7 shows that the link was not followed.
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 7, name), 7u) << name;
    for (const auto& write : writes) {
      SetLastError(0);
      EXPECT_FALSE(write(name)) << name;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name;
    }
  }
  // The WIN.INI functions take no file name but meet the same link and must refuse it too.
  EXPECT_FALSE(WriteProfileString("S", "k", "5"));
  EXPECT_EQ(GetProfileInt("S", "k", 7), 7u);

  struct stat st;
  for (const std::string& link : {dir + "/inside.ini", dir + "/outside.ini", LinuxPath("C:\\WINDOWS") + "/WIN.INI"}) {
    // stat would follow the link and describe its target, so lstat is needed to see that the link
    // is still there.
    ASSERT_EQ(lstat(link.c_str(), &st), 0) << link;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
  EXPECT_EQ(FileBytes("C:\\DATA\\real.ini"), "[S]\r\nk=1\r\n");
  // Read directly, because this file has a Linux path and FileBytes takes a Windows one.
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[S]\r\nk=1\r\n");
  ASSERT_EQ(stat(outside.c_str(), &st), 0);
  // The target's mode must be unchanged as well as its content.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The three are real.ini and the two links.
  EXPECT_EQ(FolderEntries("C:\\DATA").size(), 3u);  // no temporary file left behind
}

}  // namespace
}  // namespace mfp::test
