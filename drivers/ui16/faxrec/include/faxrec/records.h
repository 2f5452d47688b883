// The fax records: persons, groups, counters, cover-page settings and the
// fax printer's location. They are stored as bytes in per-user registry
// values and in files of the system directory and read by the fax build of
// the user-interface DLL, the destinations sheet and the cover-page program,
// so their layout is a stored format: packed, little-endian, every record
// created zero-filled, text fields Windows-1252 strings that readers stop
// at the first zero of (or at the field's end).
#pragma once

#include <cstddef>

#include "win/types.h"

// --- where the records live ----------------------------------------------

#define FAX_PREFIX "FAX"
#define FAX_KEY_FORMAT "SoftWare\\Zenvik\\%s"  // under HKEY_CURRENT_USER
#define FAX_KEY "SoftWare\\Zenvik\\" FAX_PREFIX

#define FAX_VALUE_DRIVERPATH "DriverPath"        // DRIVERSETUP
#define FAX_VALUE_COVERPAGEUI "CoverPageUI"      // FAXCOVERPAGEINFO: the user's defaults
#define FAX_VALUE_COVERPAGEPOUT "CoverPagePout"  // FAXCOVERPAGEINFO: the job being sent
#define FAX_VALUE_COUNTINFO "CountInfo"          // COUNTINFO of the address book
#define FAX_VALUE_COUNTPOUT "CountPout"          // COUNTINFO of the job: TotalMember destinations
#define FAX_VALUE_IDS "IDS"                      // 32-bit time the last fax job ended

#define FAX_FILE_USERS FAX_PREFIX "USER.DAT"     // persons of the address book
#define FAX_FILE_GROUPS FAX_PREFIX "GROUP.DAT"   // groups of the address book
#define FAX_FILE_DESTINATIONS "rcptdlg32.DAT"    // destinations of the current job
#define FAX_FILE_COVERTEMPLATE "coverpage.INI"
#define FAX_FILE_COVERPROGRAM "coverpage.EXE"
#define FAX_FILE_COVERMARKER "coverpage.WM"
#define FAX_FILE_HELP FAX_PREFIX "ML.HLP"

// --- limits ------------------------------------------------------------------

#define FAX_TEXT_LIMIT 32        // characters every dialog allows in a text field
#define FAX_MAX_PERSONS 1000
#define FAX_MAX_GROUPS 1000
#define FAX_MAX_GROUP_MEMBERS 50
#define FAX_MAX_DESTINATIONS 50  // fax numbers a job's output-module data holds
#define FAX_PERSON_ID_LIMIT 5000 // person ids are 0 to 4999
#define FAX_GROUP_ID_BASE 6000   // a group's id is 6000 + its number

#pragma pack(push, 1)

// One person: an address-book entry, a destination or the sender.
typedef struct tagUSERINFO {
  char UserIndex[8];     // the id as decimal text; empty for a typed-in destination
  char UserName[66];
  char Company[66];
  char Department[66];
  char Phone[66];
  char Fax[66];
  char Email[66];
  char Address[66];
} USERINFO, *LPUSERINFO;

// One group: the name in square brackets and the members' ids, each
// followed by ";".
typedef struct tagGROUPINFO {
  char GroupIndex[8];    // 6000 + the group number, as decimal text
  char GroupName[66];
  char Selectindex[200];
} GROUPINFO, *LPGROUPINFO;

typedef struct tagCOUNTINFO {
  SHORT MaxUserIndex;    // id of the next new person; only ever grows
  SHORT MaxGroupIndex;   // number of the next new group
  SHORT TotalMember;     // persons in the persons file; in "CountPout" the destinations
  SHORT TotalGroup;      // groups in the groups file
} COUNTINFO, *LPCOUNTINFO;

typedef struct tagFAXCOVERPAGEINFO {
  SHORT sTargetWidth;         // 0: paper width in 0.1 mm
  SHORT sTargetLength;        // 2
  SHORT sOrientation;         // 4: 1 portrait, 2 landscape
  SHORT sCOVERPAGESTYLE;      // 6: 0 no cover page, n style n of the template
  SHORT sCOVERPAGE_IMAGE;     // 8: 1 = insert an image
  SHORT sCOVERPAGEIMAGEZOOM;  // 10: percent, 10 to 400 (a stored 0 stands for 100)
  SHORT sCOVERPAGEIMAGEX;     // 12: percent across the usable width
  SHORT sCOVERPAGEIMAGEY;     // 14: percent down the usable height
  USERINFO SenderInfo;        // 16
  char tcCOVERPAGEIMAGEPATH[260];  // 486: a bitmap file
  SHORT sCOVERPAGE_SUBJECT;   // 746
  SHORT sCOVERPAGE_SENDER;    // 748
  SHORT sCOVERPAGE_DATETIME;  // 750
  SHORT sCOVERPAGE_RECEIVER;  // 752
  char tcCOVERPAGE_SUBJECT[66];    // 754
  SHORT rectCOVERPAGE_left;   // 820: preview page rectangle, preview pixels
  SHORT rectCOVERPAGE_top;
  SHORT rectCOVERPAGE_right;
  SHORT rectCOVERPAGE_bottom;
  SHORT rectCOVERPAGEIMAGE_left;   // 828: preview image rectangle
  SHORT rectCOVERPAGEIMAGE_top;
  SHORT rectCOVERPAGEIMAGE_right;
  SHORT rectCOVERPAGEIMAGE_bottom;
} FAXCOVERPAGEINFO, *LPFAXCOVERPAGEINFO;

typedef struct tagDRIVERSETUP {
  char DriverName[128];  // the fax printer's device name
  char DriverPath[260];  // the system directory, ending in a backslash
} DRIVERSETUP, *LPDRIVERSETUP;

#pragma pack(pop)

// The CSV column map of an import (in memory only): the column feeding each
// field, counted from 0, or -1.
typedef struct tagINDEXINFO {
  SHORT i_name, i_com, i_dep, i_phone, i_fax, i_email, i_add;
} INDEXINFO;

static_assert(sizeof(USERINFO) == 470 && offsetof(USERINFO, UserName) == 8);
static_assert(offsetof(USERINFO, Company) == 74 && offsetof(USERINFO, Department) == 140);
static_assert(offsetof(USERINFO, Phone) == 206 && offsetof(USERINFO, Fax) == 272);
static_assert(offsetof(USERINFO, Email) == 338 && offsetof(USERINFO, Address) == 404);
static_assert(sizeof(GROUPINFO) == 274 && offsetof(GROUPINFO, GroupName) == 8 &&
              offsetof(GROUPINFO, Selectindex) == 74);
static_assert(sizeof(COUNTINFO) == 8 && offsetof(COUNTINFO, TotalMember) == 4);
static_assert(sizeof(FAXCOVERPAGEINFO) == 836);
static_assert(offsetof(FAXCOVERPAGEINFO, sCOVERPAGESTYLE) == 6 && offsetof(FAXCOVERPAGEINFO, sCOVERPAGEIMAGEY) == 14);
static_assert(offsetof(FAXCOVERPAGEINFO, SenderInfo) == 16 && offsetof(FAXCOVERPAGEINFO, tcCOVERPAGEIMAGEPATH) == 486);
static_assert(offsetof(FAXCOVERPAGEINFO, sCOVERPAGE_SUBJECT) == 746 && offsetof(FAXCOVERPAGEINFO, sCOVERPAGE_RECEIVER) == 752);
static_assert(offsetof(FAXCOVERPAGEINFO, tcCOVERPAGE_SUBJECT) == 754);
static_assert(offsetof(FAXCOVERPAGEINFO, rectCOVERPAGE_left) == 820 &&
              offsetof(FAXCOVERPAGEINFO, rectCOVERPAGEIMAGE_left) == 828);
static_assert(sizeof(DRIVERSETUP) == 388 && offsetof(DRIVERSETUP, DriverPath) == 128);

// --- row keys of person, destination and group lists -----------------------

enum FaxRowKind { FAX_ROW_PERSON, FAX_ROW_TYPED, FAX_ROW_GROUP };

// Below 5000 a person, 5000 to 5999 a typed-in destination, 6000 and above
// a group.
inline FaxRowKind RowKeyKind(int key) {
  return key < FAX_PERSON_ID_LIMIT ? FAX_ROW_PERSON : key < FAX_GROUP_ID_BASE ? FAX_ROW_TYPED : FAX_ROW_GROUP;
}

// Orders rows of different kinds: groups before typed entries before
// persons. Negative when the row of key a comes first, 0 for one kind (the
// rows are then ordered by their texts). Rows are classified by kind, so
// persons 999 and 1000 (or groups 6999 and 7000) sort as one kind.
inline int CompareRowKinds(int a, int b) { return int(RowKeyKind(b)) - int(RowKeyKind(a)); }
