// The device record: GDI allocates it (the size GDIINFO announces), ENABLE
// fills it, and every drawing and escape entry gets it first.
//
// It lives in memory only, so its fields are native (pointers are 64-bit)
// and GDI allocates sizeof(PDEVICE) bytes. The first word tells it from
// GDI's memory bitmaps, which carry 0 there; the signature "QlIm" follows.
// Everything from hAppDC on is the running job: RESETDEVICE moves it from
// one record to another.
#pragma once

#include <cstddef>

#include "ui16/devmode_public.h"
#include "ui16/record.h"
#include "ui16/job_records.h"
#include "win/spool16.h"
#include "win/types.h"

#define PDEVICE_TYPE 1
#define PDEVICE_SIGNATURE "QlIm"

// sJobState values; the bit JOB_DROPPING is added to states 2 and 4 after
// their first page.
#define JOB_NONE 0
#define JOB_RECORDING 1
#define JOB_REDIRECTED 2
#define JOB_COVER_PAGE 4
#define JOB_DROPPING 8

// sPortFlags.
#define PORT_SPOOLED 1
#define PORT_LOCAL_RENDER 2

#define PUBLIC_SIZE 148              // the public DEVMODE
#define SCRATCH_TABLE_SIZE 2048      // behind the settings copy
#define RECORD_BUFFER_SIZE 32768
#define WORK_BUFFER_SIZE 65535
#define JOB_DATA_SIZE 8192
#define WMINFO_COUNT 8
#define WMINFO_MAX 64                // entries the array may grow to
#define INCOVL_AREA_SIZE 528
#define INCOVL_EXTRA_OFFSET 524      // the 16-bit value behind INCOVL
#define DEVICE_NAME_SIZE 256
#define DOC_NAME_SIZE 140
#define PATH_SIZE 260

typedef struct tagPDEVICE {
  SHORT sType;                 // PDEVICE_TYPE; 0 in a memory bitmap
  char cSignature[4];          // "QlIm"
  char szDocName[DOC_NAME_SIZE];
  char szPort[PATH_SIZE];      // the job's output: the device's port, or DOCINFO's output name
  char szDevicePort[PATH_SIZE];  // ENABLE's output: szPort again at each STARTDOC
  WORD sPrivateSize;           // private part of the settings record
  LPDDIGUIINFO lpGui;          // private part of the settings copy
  WORD sBitsBufSize;
  LPBYTE lpBitsBuf;            // device-bits work buffer
  LPDEVMODE lpDevMode;         // settings copy: DEVMODE, private part, scratch table

  // --- the job (moved by RESETDEVICE) ---
  HDC hAppDC;
  HWND hRenderWnd;
  HANDLE hRenderProcess;       // the render program, ended if the link fails
  HPJOB hJob;
  HANDLE hMetafile;
  HANDLE hMetafileHold;        // the metafile held as a working file until deleted
  LPBYTE lpRecBuf, lpRecPos, lpRecEnd;
  SHORT bToMetafile;
  SHORT sJobState;
  SHORT sPortFlags;
  DWORD ulMetafileNo;
  DWORD ulPageStart;
  DWORD ulFeatures;
  DWORD ulJobFlags;
  DWORD ulPageFlags;
  DWORD ulExtraValue;
  DWORD hCore32;
  SHORT sResolution;
  SHORT bOutputStarted;
  SHORT bBandDone;
  SHORT bSpoolPageOpen;        // StartSpoolPage was called for the current page
  SHORT bStreamFailed;         // a write of the job's stream failed: it is incomplete
  SHORT sUnderlay, sCoverOverlay, sOverlayId, sOverlayId2, sOverlayExtra;
  SHORT sJobSerial;
  POINTS ptPhysPage;
  SHORT bPageSizeChanged;
  BYTE bFontListState;
  LPVOID lpGeometryState;      // GeometryState (point_list.h)
  DWORD ulPenId;
  LPVOID lpFontCache;
  DWORD ulRecordId;
  LPVOID lpObjectCache;        // ObjectCache (clip_records.h)
  LPBYTE lpJobScratch;         // BitmapTable (bitmap_records.h)
  DWORD ulBrushSerial;
  DWORD ulRenderedBytes;
  DWORD ulPageSerial;
  DWORD ulRecordBytes;
  LPBYTE lpScratchTable;
  SHORT sSheetPages, sSheetMask, sSheetSide, sSheetCount;
  LPWMINFO lpWMInfo;
  SHORT sNumWMInfo;
  SHORT sWMRefs[5];
  SHORT bWMOnFrontPage;        // the one-page file watermark went onto the empty front page
  PGINFO PageInfo, NextPageInfo, EndPageInfo;
  LPBYTE lpWork1;              // work buffer: render pulls, embedded recordings
  LPBYTE lpWork2;              // the point list buffer (point_list.h)
  LPBYTE lpScanBatch;          // the scanline batch (scanlines.h), open between OUTPUT 80 and 81
  SHORT bScanBatchOpen;
  SHORT sFontListCount;
  LPVOID lpFontList;
  SHORT sBindX, sBindY, sBindX2, sBindY2;
  DWORD ulLineCap, ulLineJoin;
  SHORT sMiterLimit, sPolyMode, sArcDirection;
  RECTS rcPage;
  SHORT sFontEngineSize;
  SHORT sArbitraryMargins;
  BYTE JustValues[8];
  DWORD sJobDataSize;          // room of the job data buffer (below 65536)
  DWORD sJobDataLen;
  LPBYTE lpJobData;
  SHORT sCoverWidth, sCoverHeight;
  char szDeviceName[DEVICE_NAME_SIZE];
  char szTempDir[PATH_SIZE];   // ends in a backslash
  char szOverlayFile[PATH_SIZE], szOverlayFile2[PATH_SIZE];
} PDEVICE, *LPPDEVICE;

// The first field of the job part: RESETDEVICE copies from here to the end.
#define PDEVICE_JOB_OFFSET offsetof(PDEVICE, hAppDC)

inline LPBYTE PrivateBytes(const PDEVICE* dev) { return reinterpret_cast<LPBYTE>(dev->lpGui); }
