// TWAIN 1.9 types and constants as this data source speaks them, laid out
// as the Linux TWAIN interface has them: structures packed to 2 bytes,
// TW_UINT32 a 4-byte unsigned int, handles and memory references
// pointer-sized. Handles on Linux are plain heap pointers (calloc/free).
#pragma once

#include <cstddef>
#include <cstdint>

// Fixes the binary interface between an application and the source: the records a triplet's data
// pointer leads to, and the numbers that select an operation or report its result. A call names a
// data group, a data argument type and a message, and the argument type decides which record the
// untyped pointer stands for. Capability values travel one level deeper, in a container whose item
// type gives the item width through ItemSize. Both sides read the same bytes, so field order,
// widths and the 2-byte packing must stay as they are; the assertions after the records stop the
// build when a checked layout moves.
typedef char TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
// Two bytes wide, unlike C++ bool, so the two cannot be exchanged in a record or an item list.
typedef uint16_t TW_BOOL;
typedef void* TW_HANDLE;
typedef void* TW_MEMREF;
// The array is two bytes longer than its name says, which leaves room for the terminator and keeps
// the size even.
typedef char TW_STR32[34];
typedef char TW_STR64[66];
typedef char TW_STR128[130];
typedef char TW_STR255[256];

#pragma pack(push, 2)

// The value is Whole + Frac / 65536, with Frac always added. So 8.5 is Whole 8, Frac 32768, and
// -0.25 is Whole -1, Frac 49152.
typedef struct {
  TW_INT16 Whole;
  TW_UINT16 Frac;
} TW_FIX32, *pTW_FIX32;

typedef struct {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  TW_STR32 Info;
} TW_VERSION, *pTW_VERSION;

// Needs the packing: the 42-byte Version puts SupportedGroups at offset 50, which natural
// alignment would move to 52.
typedef struct {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer;
  TW_STR32 ProductFamily;
  TW_STR32 ProductName;
} TW_IDENTITY, *pTW_IDENTITY;

typedef struct {
  TW_UINT16 ConditionCode;
  TW_UINT16 Reserved;
} TW_STATUS, *pTW_STATUS;

// The two flags take 4 bytes and the handle follows at once; natural alignment on a 64-bit build
// would push it to 8.
typedef struct {
  TW_BOOL ShowUI;
  TW_BOOL ModalUI;
  TW_HANDLE hParent;
} TW_USERINTERFACE, *pTW_USERINTERFACE;

typedef struct {
  TW_MEMREF pEvent;
  TW_UINT16 TWMessage;
} TW_EVENT, *pTW_EVENT;

// ConType tells which container record hContainer leads to, so it must be known before the block
// is read.
typedef struct {
  TW_UINT16 Cap;
  TW_UINT16 ConType;
  TW_HANDLE hContainer;
} TW_CAPABILITY, *pTW_CAPABILITY;

// Item has four bytes, so a type with a larger ItemSize, such as a 16-byte frame, does not fit in
// it.
typedef struct {
  TW_UINT16 ItemType;
  TW_UINT32 Item;
} TW_ONEVALUE, *pTW_ONEVALUE;

typedef struct {
  TW_UINT16 ItemType;
  TW_UINT32 MinValue;
  TW_UINT32 MaxValue;
  TW_UINT32 StepSize;
  TW_UINT32 DefaultValue;
  TW_UINT32 CurrentValue;
} TW_RANGE, *pTW_RANGE;

// A variable-length block: ItemList[1] only marks where the items start. Three TWTY_UINT16 items
// need 14 + 3 * 2 = 20 bytes, so size it from the offset of ItemList and not from sizeof. The two
// indexes count items from 0; they are not values.
typedef struct {
  TW_UINT16 ItemType;
  TW_UINT32 NumItems;
  TW_UINT32 CurrentIndex;
  TW_UINT32 DefaultIndex;
  TW_UINT8 ItemList[1];
} TW_ENUMERATION, *pTW_ENUMERATION;

// Sized like the enumeration but with a 6-byte head: four TWTY_UINT16 items take 6 + 4 * 2 = 14
// bytes.
typedef struct {
  TW_UINT16 ItemType;
  TW_UINT32 NumItems;
  TW_UINT8 ItemList[1];
} TW_ARRAY, *pTW_ARRAY;

// Holds edges, not a size: the width is Right - Left and the height Bottom - Top.
typedef struct {
  TW_FIX32 Left;
  TW_FIX32 Top;
  TW_FIX32 Right;
  TW_FIX32 Bottom;
} TW_FRAME, *pTW_FRAME;

typedef struct {
  TW_FRAME Frame;
  TW_UINT32 DocumentNumber;
  TW_UINT32 PageNumber;
  TW_UINT32 FrameNumber;
} TW_IMAGELAYOUT, *pTW_IMAGELAYOUT;

// The first SamplesPerPixel entries of BitsPerSample count. A 24-bit colour pixel has 3 samples of
// 8 bits and BitsPerPixel 24.
typedef struct {
  TW_FIX32 XResolution;
  TW_FIX32 YResolution;
  TW_INT32 ImageWidth;
  TW_INT32 ImageLength;
  TW_INT16 SamplesPerPixel;
  TW_INT16 BitsPerSample[8];
  TW_INT16 BitsPerPixel;
  TW_BOOL Planar;
  TW_INT16 PixelType;
  TW_UINT16 Compression;
} TW_IMAGEINFO, *pTW_IMAGEINFO;

// Flags combines an owner bit with a form bit (the TWMF values), which tells whether TheMem is a
// pointer or a handle and who frees it.
typedef struct {
  TW_UINT32 Flags;
  TW_UINT32 Length;
  TW_MEMREF TheMem;
} TW_MEMORY, *pTW_MEMORY;

// Describes one strip: Rows lines of BytesPerRow bytes, placed in the image by XOffset and
// YOffset. Compression takes 2 bytes, so every later 4-byte field lies at an offset that is no
// multiple of 4.
typedef struct {
  TW_UINT16 Compression;
  TW_UINT32 BytesPerRow;
  TW_UINT32 Columns;
  TW_UINT32 Rows;
  TW_UINT32 XOffset;
  TW_UINT32 YOffset;
  TW_UINT32 BytesWritten;
  TW_MEMORY Memory;
} TW_IMAGEMEMXFER, *pTW_IMAGEMEMXFER;

typedef struct {
  TW_UINT32 MinBufSize;
  TW_UINT32 MaxBufSize;
  TW_UINT32 Preferred;
} TW_SETUPMEMXFER, *pTW_SETUPMEMXFER;

typedef struct {
  TW_STR255 FileName;
  TW_UINT16 Format;
  TW_INT16 VRefNum;
} TW_SETUPFILEXFER, *pTW_SETUPFILEXFER;

// EOJ follows at offset 2, which makes the record 6 bytes; without the packing it would be 8.
typedef struct {
  TW_UINT16 Count;
  TW_UINT32 EOJ;
} TW_PENDINGXFERS, *pTW_PENDINGXFERS;

#pragma pack(pop)

static_assert(sizeof(TW_FIX32) == 4);
static_assert(sizeof(TW_VERSION) == 42);
static_assert(sizeof(TW_IDENTITY) == 156);
static_assert(offsetof(TW_IDENTITY, Version) == 4 && offsetof(TW_IDENTITY, ProtocolMajor) == 46 &&
              offsetof(TW_IDENTITY, SupportedGroups) == 50 && offsetof(TW_IDENTITY, Manufacturer) == 54 &&
              offsetof(TW_IDENTITY, ProductFamily) == 88 && offsetof(TW_IDENTITY, ProductName) == 122);
static_assert(sizeof(TW_STATUS) == 4);
// Written with sizeof(void*), so that the check holds for 32-bit and 64-bit builds alike.
static_assert(sizeof(TW_USERINTERFACE) == 4 + sizeof(void*) && offsetof(TW_USERINTERFACE, hParent) == 4);
static_assert(sizeof(TW_EVENT) == sizeof(void*) + 2 && offsetof(TW_EVENT, TWMessage) == sizeof(void*));
static_assert(sizeof(TW_CAPABILITY) == 4 + sizeof(void*) && offsetof(TW_CAPABILITY, hContainer) == 4);
static_assert(sizeof(TW_ONEVALUE) == 6 && sizeof(TW_RANGE) == 22);
static_assert(offsetof(TW_ENUMERATION, ItemList) == 14 && offsetof(TW_ARRAY, ItemList) == 6);
static_assert(sizeof(TW_FRAME) == 16 && sizeof(TW_IMAGELAYOUT) == 28);
static_assert(sizeof(TW_IMAGEINFO) == 42 && offsetof(TW_IMAGEINFO, BitsPerSample) == 18 &&
              offsetof(TW_IMAGEINFO, PixelType) == 38 && offsetof(TW_IMAGEINFO, Compression) == 40);
static_assert(offsetof(TW_IMAGEMEMXFER, BytesPerRow) == 2 && offsetof(TW_IMAGEMEMXFER, Columns) == 6 &&
              offsetof(TW_IMAGEMEMXFER, Rows) == 10 && offsetof(TW_IMAGEMEMXFER, XOffset) == 14 &&
              offsetof(TW_IMAGEMEMXFER, YOffset) == 18 && offsetof(TW_IMAGEMEMXFER, BytesWritten) == 22 &&
              offsetof(TW_IMAGEMEMXFER, Memory) == 26);
static_assert(sizeof(TW_IMAGEMEMXFER) == 34 + sizeof(void*));
static_assert(sizeof(TW_SETUPMEMXFER) == 12 && sizeof(TW_SETUPFILEXFER) == 260 && sizeof(TW_PENDINGXFERS) == 6);

// Data groups.
#define DG_CONTROL 0x0001UL
// The groups are single bits, so an identity can combine several of them in SupportedGroups.
#define DG_IMAGE 0x0002UL
#define DG_AUDIO 0x0004UL

// Data argument types.
#define DAT_NULL 0x0000
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_SETUPFILEXFER 0x0007
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
#define DAT_XFERGROUP 0x000a
// The types from 0x0101 on go with DG_IMAGE, the lower ones with DG_CONTROL.
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGELAYOUT 0x0102
#define DAT_IMAGEMEMXFER 0x0103
#define DAT_IMAGENATIVEXFER 0x0104
#define DAT_IMAGEFILEXFER 0x0105

// Messages.
#define MSG_NULL 0x0000
#define MSG_GET 0x0001
#define MSG_GETCURRENT 0x0002
#define MSG_GETDEFAULT 0x0003
#define MSG_GETFIRST 0x0004
#define MSG_GETNEXT 0x0005
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
#define MSG_QUERYSUPPORT 0x0008
#define MSG_GETHELP 0x0009
#define MSG_GETLABEL 0x000a
#define MSG_GETLABELENUM 0x000b
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
#define MSG_CLOSEDSOK 0x0103
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_USERSELECT 0x0403
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_ENABLEDSUIONLY 0x0503
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701

// Return codes.
#define TWRC_SUCCESS 0
// The reason is not in the return code; the application asks for the condition code with
// DAT_STATUS.
#define TWRC_FAILURE 1
#define TWRC_CHECKSTATUS 2
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
#define TWRC_NOTDSEVENT 5
// A finished image transfer answers this and not TWRC_SUCCESS.
#define TWRC_XFERDONE 6

// Condition codes.
#define TWCC_SUCCESS 0
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_MAXCONNECTIONS 4
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
// The jump from 6 to 9 leaves 7 free for the source's own code below.
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
// The source's own code for a failed file write.
#define TWCC_WRITEERROR 7

// Container types.
#define TWON_ARRAY 3
// These values go into ConType and choose among the four container records above.
#define TWON_ENUMERATION 4
#define TWON_ONEVALUE 5
#define TWON_RANGE 6

// Item types.
#define TWTY_INT8 0x0000
#define TWTY_INT16 0x0001
#define TWTY_INT32 0x0002
#define TWTY_UINT8 0x0003
#define TWTY_UINT16 0x0004
#define TWTY_UINT32 0x0005
#define TWTY_BOOL 0x0006
#define TWTY_FIX32 0x0007
#define TWTY_FRAME 0x0008

// Language and country of the source's version.
#define TWLG_USA 13
#define TWCY_USA 1

// Pixel types.
#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2

// The session entry points: the source's, and the manager's for callbacks.
typedef TW_UINT16 (*DSENTRYPROC)(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                 TW_MEMREF data);
// Takes one argument more than the source's entry, the destination identity, so the two pointer
// types are not interchangeable.
typedef TW_UINT16 (*DSMENTRYPROC)(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat,
                                  TW_UINT16 msg, TW_MEMREF data);

// Capabilities the source answers.
#define CAP_XFERCOUNT 0x0001
#define ICAP_COMPRESSION 0x0100
#define ICAP_PIXELTYPE 0x0101
#define ICAP_UNITS 0x0102
#define ICAP_XFERMECH 0x0103
#define CAP_AUTHOR 0x1000
#define CAP_FEEDERENABLED 0x1002
#define CAP_FEEDERLOADED 0x1003
#define CAP_SUPPORTEDCAPS 0x1005
#define CAP_AUTOFEED 0x1007
#define CAP_CLEARPAGE 0x1008
#define CAP_INDICATORS 0x100b
#define CAP_UICONTROLLABLE 0x100e
#define CAP_DEVICEONLINE 0x100f
#define ICAP_BRIGHTNESS 0x1101
#define ICAP_CONTRAST 0x1103
#define ICAP_IMAGEFILEFORMAT 0x110c
#define ICAP_LIGHTSOURCE 0x110e
#define ICAP_PHYSICALWIDTH 0x1111
#define ICAP_PHYSICALHEIGHT 0x1112
#define ICAP_XRESOLUTION 0x1118
#define ICAP_YRESOLUTION 0x1119
#define ICAP_BITORDER 0x111c
#define ICAP_LIGHTPATH 0x111e
#define ICAP_PIXELFLAVOR 0x111f
#define ICAP_PLANARCHUNKY 0x1120
#define ICAP_SUPPORTEDSIZES 0x1122
#define ICAP_XSCALING 0x1124
#define ICAP_YSCALING 0x1125
#define ICAP_BITDEPTH 0x112b

// The container type an application passes when it has none.
#define TWON_DONTCARE16 0xffff

// Item types without a fixed 1, 2, 4 or 16-byte size.
#define TWTY_STR32 0x0009
#define TWTY_STR64 0x000a
#define TWTY_STR128 0x000b
#define TWTY_STR255 0x000c

// Supported sizes.
#define TWSS_NONE 0
#define TWSS_A4LETTER 1
#define TWSS_B5LETTER 2
#define TWSS_USLETTER 3
#define TWSS_USLEGAL 4
#define TWSS_A5 5
#define TWSS_B4 6

// Image file formats.
#define TWFF_TIFF 0
#define TWFF_PICT 1
#define TWFF_BMP 2

// Transfer mechanisms.
#define TWSX_NATIVE 0
#define TWSX_FILE 1
#define TWSX_MEMORY 2

// Units.
#define TWUN_INCHES 0
#define TWUN_CENTIMETERS 1
#define TWUN_PICAS 2
#define TWUN_PIXELS 5

// Pixel flavors, bit order, planar or chunky, light source and path,
// compression.
#define TWPF_CHOCOLATE 0
// Vanilla means that the lowest sample value is white, chocolate that it is black.
#define TWPF_VANILLA 1
#define TWBO_MSBFIRST 1
#define TWPC_CHUNKY 0
#define TWLS_WHITE 4
#define TWLP_REFLECTIVE 0
#define TWCP_NONE 0

// Memory transfer flags.
#define TWMF_APPOWNS 0x0001
#define TWMF_DSMOWNS 0x0002
#define TWMF_DSOWNS 0x0004
// Form bits, joined with one of the owner bits above: TWMF_APPOWNS | TWMF_POINTER is 0x0009.
#define TWMF_POINTER 0x0008
#define TWMF_HANDLE 0x0010

// Bytes of one item of a container, 0 for an unknown item type.
constexpr size_t ItemSize(TW_UINT16 itemType) {
  switch (itemType) {
    case TWTY_INT8:
    case TWTY_UINT8: return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return 2;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32: return 4;
    // The sizes from here on come from the types themselves: 16 for a frame, 34 for TWTY_STR32.
    case TWTY_FRAME: return sizeof(TW_FRAME);
    case TWTY_STR32: return sizeof(TW_STR32);
    case TWTY_STR64: return sizeof(TW_STR64);
    case TWTY_STR128: return sizeof(TW_STR128);
    case TWTY_STR255: return sizeof(TW_STR255);
    // Test for 0 before dividing a block's size by the result or stepping through items with it.
    default: return 0;
  }
}
