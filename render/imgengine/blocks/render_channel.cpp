// The command channel between the render program (or print processor) and
// the engine.
#include <cstdlib>
#include <new>

#include "imgengine/ime.h"

namespace ime {

namespace {

constexpr DWORD kItemStep = 32;

struct Locked {
  explicit Locked(RenderChannel* c) : channel(c) { EnterCriticalSection(&c->lock); }
  ~Locked() { LeaveCriticalSection(&channel->lock); }
  RenderChannel* channel;
};

}  // namespace

RenderChannel* CreateRenderChannel() {
  auto* channel = static_cast<RenderChannel*>(std::calloc(1, sizeof(RenderChannel)));
  auto* list = static_cast<RenderItemList*>(std::calloc(1, sizeof(RenderItemList)));
  HANDLE work = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!channel || !list || !work || !taken) {
    if (work) CloseHandle(work);
    if (taken) CloseHandle(taken);
    std::free(list);
    std::free(channel);
    return nullptr;
  }
  InitializeCriticalSection(&channel->lock);
  channel->work = work;
  channel->taken = taken;
  channel->list = list;
  return channel;
}

void DestroyRenderChannel(RenderChannel* channel) {
  if (!channel) return;
  DeleteCriticalSection(&channel->lock);
  CloseHandle(channel->work);
  CloseHandle(channel->taken);
  if (channel->list) std::free(channel->list->items);
  std::free(channel->list);
  std::free(channel);
}

bool PostPageEnd(RenderChannel* channel, DWORD streamLength) {
  {
    Locked lock(channel);
    RenderItemList& list = *channel->list;
    if (list.count % kItemStep == 0) {
      void* grown = std::realloc(list.items, (size_t(list.count) + kItemStep) * sizeof(DWORD));
      if (!grown) return false;
      list.items = static_cast<DWORD*>(grown);
    }
    list.items[list.count++] = streamLength;
    ResetEvent(channel->taken);
  }
  SetEvent(channel->work);
  return true;
}

void PostDocumentEnd(RenderChannel* channel, DWORD streamLength) {
  Locked lock(channel);
  channel->list->finalValue = streamLength;
  channel->list->finalFlag = 1;
  SetEvent(channel->work);
}

void PostStop(RenderChannel* channel) {
  Locked lock(channel);
  channel->list->stopFlag = 1;
  SetEvent(channel->work);
}

ChannelNews TakeNews(RenderChannel* channel) {
  ChannelNews news;
  Locked lock(channel);
  RenderItemList& list = *channel->list;
  news.firstSequence = list.firstSequence;
  news.items.assign(list.items, list.items + list.count);
  list.firstSequence += list.count;
  list.count = 0;
  news.final = list.finalFlag != 0;
  news.finalValue = list.finalValue;
  news.stop = list.stopFlag != 0;
  ResetEvent(channel->work);
  SetEvent(channel->taken);
  return news;
}

}  // namespace ime
