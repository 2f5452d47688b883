// Bounded decoding and building of a record's exception data.
#include "ui16/exception_data.h"

#include <cstring>

namespace {

WORD GetWord(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
SHORT GetShort(const BYTE* p) { return SHORT(GetWord(p)); }
void PutWord(BYTE* p, WORD v) {
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
}

}  // namespace

void DecodeExceptionData(const BYTE data[QL_EXCEPTIONDATA_SIZE], ExceptionSet* out) {
  *out = ExceptionSet();
  const int end = QL_EXCEPTIONDATA_SIZE;
  const int styleCount = data[0];
  const int blockCount = data[1];
  int pos = int(sizeof(EXCEPTIONINFO));

  for (int s = 0; s < styleCount; ++s) {
    if (pos + int(sizeof(EXCEPTIONSTYLE)) > end) {
      out->truncated = true;
      break;
    }
    const int size = GetWord(data + pos);
    if (size < int(sizeof(EXCEPTIONSTYLE)) || pos + size > end) {
      // A size below the header would never advance; one past the end
      // would leave the area.
      out->truncated = true;
      break;
    }
    ExceptionStyle& st = out->styles[out->nStyles++];
    st.bType = data[pos + 2];
    st.bUsage = data[pos + 3];
    const BYTE* body = data + pos + 4;
    if (st.bType == EXCEPTION_TYPE_MEDIA && size >= int(sizeof(EXCEPTIONMEDIA))) {
      st.sBin = GetShort(body);
      st.sMediaTypeIndex = GetShort(body + 2);
    } else if ((st.bType == EXCEPTION_TYPE_BLANK || st.bType == EXCEPTION_TYPE_BLANK2) &&
               size >= int(sizeof(EXCEPTIONBLANK))) {
      st.sBin = GetShort(body);
      st.sMediaTypeIndex = GetShort(body + 2);
      st.sPaperSize = GetShort(body + 4);
      st.sPaperLength = GetShort(body + 6);
      st.sPaperWidth = GetShort(body + 8);
    }
    pos += size;
  }
  if (out->nStyles < styleCount) {
    out->truncated = true;
    return;  // the blocks begin behind the last style, which was not found
  }

  for (int b = 0; b < blockCount; ++b) {
    if (pos + int(sizeof(EXCEPTIONBLOCK)) > end) {
      out->truncated = true;
      break;
    }
    ExceptionBlock& bl = out->blocks[out->nBlocks++];
    bl.bStyleIndex = data[pos];
    const int claimed = data[pos + 1];
    pos += int(sizeof(EXCEPTIONBLOCK));
    int pages = claimed;
    if (pages > EXCEPTION_MAX_PAGES) pages = EXCEPTION_MAX_PAGES;
    if (pos + 2 * pages > end) pages = (end - pos) / 2;
    if (pages < claimed) out->truncated = true;
    for (int i = 0; i < pages; ++i) bl.wPages[i] = GetWord(data + pos + 2 * i);
    bl.bPageCount = BYTE(pages);
    pos += 2 * claimed;
    if (pos > end) break;
  }
}

ExceptionDataWriter::ExceptionDataWriter(BYTE data[QL_EXCEPTIONDATA_SIZE])
    : data_(data), used_(int(sizeof(EXCEPTIONINFO))) {
  std::memset(data_, 0, QL_EXCEPTIONDATA_SIZE);
}

bool ExceptionDataWriter::AddStyle(const ExceptionStyle& st) {
  if (blocksStarted_ || data_[0] == 255) return false;
  int size = int(sizeof(EXCEPTIONSTYLE));
  if (st.bType == EXCEPTION_TYPE_MEDIA) size = int(sizeof(EXCEPTIONMEDIA));
  if (st.bType == EXCEPTION_TYPE_BLANK || st.bType == EXCEPTION_TYPE_BLANK2)
    size = int(sizeof(EXCEPTIONBLANK));
  if (used_ + size > QL_EXCEPTIONDATA_SIZE) return false;

  BYTE* p = data_ + used_;
  PutWord(p, WORD(size));
  p[2] = st.bType;
  p[3] = st.bUsage;
  if (size >= int(sizeof(EXCEPTIONMEDIA))) {
    PutWord(p + 4, WORD(st.sBin));
    PutWord(p + 6, WORD(st.sMediaTypeIndex));
  }
  if (size == int(sizeof(EXCEPTIONBLANK))) {
    PutWord(p + 8, WORD(st.sPaperSize));
    PutWord(p + 10, WORD(st.sPaperLength));
    PutWord(p + 12, WORD(st.sPaperWidth));
  }
  used_ += size;
  data_[0]++;
  return true;
}

bool ExceptionDataWriter::AddBlock(BYTE styleIndex, const WORD* pages, int pageCount) {
  if (pageCount < 0 || pageCount > EXCEPTION_MAX_PAGES || data_[1] == 255) return false;
  const int size = int(sizeof(EXCEPTIONBLOCK)) + 2 * pageCount;
  if (used_ + size > QL_EXCEPTIONDATA_SIZE) return false;
  BYTE* p = data_ + used_;
  p[0] = styleIndex;
  p[1] = BYTE(pageCount);
  for (int i = 0; i < pageCount; ++i) PutWord(p + 2 + 2 * i, pages[i]);
  used_ += size;
  data_[1]++;
  blocksStarted_ = true;
  return true;
}
