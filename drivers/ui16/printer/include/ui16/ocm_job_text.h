// The printer build's output-module job data (page language 3): the block
// handed to the output module at job start, at every sheet and at job end.
// A model whose option flags have bit 3 gets a list of zero-terminated
// "name=value" entries closed by an empty one; any other model the fixed
// 918-byte binary record (the first 918 bytes of ui16/ocm_data.h). A
// receiver tells them apart by the size, so a text of 918 bytes is
// reported as 919.
#pragma once

#include "ui16/devmode.h"
#include "ui16/xpi.h"
#include "win/types.h"

#define OCM_VALUE_SIZE 128        // bytes of one model string read for the data
#define OCM_TEXT_FORM_FLAG 0x08   // bit of the model's option flags

// The model string `id` into `buffer` (OCM_VALUE_SIZE bytes, terminated;
// empty when the model has none).
void GetXPIpjlValue(HFILE xpi, int id, LPSTR buffer);

// The name the text form gives colour format `format` ("" for none of the
// table's).
const char* OcmColorFormatName(DWORD format);

// Builds the data into `buffer`; `*size` in: its capacity, out: the bytes
// written or needed. `docName` (may be null) gives the "jobName" entry.
// Answers 1 when the data fit, else 0 with the size needed; a failed
// allocation answers 0 with `*size` unchanged.
int devmode2ocmdata(LPVOID buffer, DWORD* size, LPCSTR docName, LPCSTR printer, const QLDEVMODE* record,
                    const PRNINFO* info, HFILE xpi);

int CreateStartJobOCMData(LPVOID buffer, DWORD* size, LPCSTR docName, LPCSTR printer, const QLDEVMODE* record,
                          const PRNINFO* info, HFILE xpi);
int CreateStartSheetOCMData(LPVOID buffer, DWORD* size, LPCSTR printer, const QLDEVMODE* record,
                            const PRNINFO* info, HFILE xpi);
int CreateEndJobOCMData(LPVOID buffer, DWORD* size, LPCSTR printer, const QLDEVMODE* record, const PRNINFO* info,
                        HFILE xpi);
