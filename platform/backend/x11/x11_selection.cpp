// The selections: answering other programs' requests for what the program owns (TARGETS,
// TIMESTAMP and the source's types, large data in pieces), and reading what another program
// owns, with pieces collected until the owner sends an empty one. A reader waits at most
// BACKEND_SELECTION_TIMEOUT_MS for each step of the owner.
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/backend/x11/x11_internal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto STEP_TIMEOUT = std::chrono::milliseconds(BACKEND_SELECTION_TIMEOUT_MS);
// The most a transfer from another program may bring.
constexpr size_t MAX_TRANSFER_BYTES = size_t{512} << 20;
// The largest piece the program sends at once.
constexpr size_t MAX_PIECE_BYTES = 255 * 1024;  // within a request of the core protocol

// The items of a property as bytes: 16- and 32-bit items (which Xlib hands over as shorts and
// longs) become 2 and 4 bytes of the host's order.
void AppendItems(std::vector<uint8_t>* out, const unsigned char* data, unsigned long count,
                 int format) {
  if (format == 8) {
    out->insert(out->end(), data, data + count);
    return;
  }
  for (unsigned long i = 0; i < count; ++i) {
    if (format == 16) {
      const uint16_t v = (uint16_t) reinterpret_cast<const short*>(data)[i];
      out->insert(out->end(), (const uint8_t*)&v, (const uint8_t*)&v + 2);
    } else {
      const uint32_t v = (uint32_t) reinterpret_cast<const long*>(data)[i];
      out->insert(out->end(), (const uint8_t*)&v, (const uint8_t*)&v + 4);
    }
  }
}

}  // namespace

struct X11Selections::Transfer {
  Atom selection = None;
  Atom target = None;
  Atom property = None;
  enum { WAITING, DONE, FAILED } state = WAITING;
  bool pieces = false;  // the owner sends INCR pieces
  int format = 8;
  std::vector<uint8_t> data;
  Clock::time_point lastStep;
};

struct X11Selections::Sending {
  Window requestor = None;
  Atom property = None;
  bool taken = false;  // the requestor deleted the property: the next piece may follow
};

X11Selections::X11Selections(Display* display, Window helper) : display_(display), helper_(helper) {
  clipboard_ = Intern("CLIPBOARD");
  drop_ = Intern("XdndSelection");
  targets_ = Intern("TARGETS");
  timestamp_ = Intern("TIMESTAMP");
  incr_ = Intern("INCR");
  atomPair_ = Intern("ATOM_PAIR");
  server_ = std::thread([this] { Serve(); });
  server_.detach();
}

Atom X11Selections::SelectionAtom(BackendSelection selection) const {
  return selection == BSEL_CLIPBOARD ? clipboard_ : selection == BSEL_DROP ? drop_ : XA_PRIMARY;
}

Atom X11Selections::Intern(const std::string& name) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  const Atom atom = XInternAtom(display_, name.c_str(), False);
  atoms_[name] = atom;
  return atom;
}

bool X11Selections::Own(BackendSelection selection, std::shared_ptr<BackendSelectionSource> source,
                        Time time) {
  if (selection == BSEL_DROP) return false;  // the program drags nothing out
  const Atom atom = SelectionAtom(selection);
  Owned& owned = owned_[selection == BSEL_CLIPBOARD ? 0 : 1];
  std::unique_lock<std::mutex> lk(lock_);
  if (source == nullptr) {
    const bool had = owned.source != nullptr;
    owned.source = nullptr;
    if (had) XSetSelectionOwner(display_, atom, None, time);
    return true;
  }
  owned.source = std::move(source);
  // The time of the last input the program saw; the server refuses it when another program
  // took the selection later, and then the server's own time serves.
  for (Time t : {time, (Time)CurrentTime}) {
    owned.since = t;
    XSetSelectionOwner(display_, atom, helper_, t);
    if (XGetSelectionOwner(display_, atom) == helper_) return true;
  }
  owned.source = nullptr;
  return false;
}

bool X11Selections::OnEvent(const XEvent& e) {
  switch (e.type) {
    case SelectionRequest: {
      if (e.xselectionrequest.owner != helper_) return false;
      std::lock_guard<std::mutex> guard(lock_);
      const Owned& owned = owned_[e.xselectionrequest.selection == clipboard_ ? 0 : 1];
      requests_.push_back({e.xselectionrequest, owned.source, owned.since});
      changed_.notify_all();
      return true;
    }
    case SelectionClear: {
      if (e.xselectionclear.window != helper_) return false;
      std::shared_ptr<BackendSelectionSource> lost;
      {
        std::lock_guard<std::mutex> guard(lock_);
        Owned& owned = owned_[e.xselectionclear.selection == clipboard_ ? 0 : 1];
        if (owned.since == CurrentTime || e.xselectionclear.time >= owned.since)
          lost = std::move(owned.source);
      }
      if (lost) lost->Lost();
      return true;
    }
    case SelectionNotify: {
      if (e.xselection.requestor != helper_) return false;
      std::lock_guard<std::mutex> guard(lock_);
      Transfer* t = transfer_.get();
      if (t && t->state == Transfer::WAITING && !t->pieces &&
          e.xselection.selection == t->selection && e.xselection.target == t->target) {
        if (e.xselection.property == None)
          t->state = Transfer::FAILED;
        else
          TakeProperty(t, true);
        changed_.notify_all();
      }
      return true;
    }
    case PropertyNotify: {
      const XPropertyEvent& p = e.xproperty;
      std::lock_guard<std::mutex> guard(lock_);
      if (p.window == helper_) {
        Transfer* t = transfer_.get();
        if (t && t->pieces && t->state == Transfer::WAITING && p.atom == t->property &&
            p.state == PropertyNewValue) {
          TakeProperty(t, false);
          changed_.notify_all();
        }
        return true;
      }
      for (Sending* s : sendings_)
        if (s->requestor == p.window && s->property == p.atom && p.state == PropertyDelete) {
          s->taken = true;
          changed_.notify_all();
          return true;
        }
      return false;
    }
    default:
      return false;
  }
}

// Reads (and deletes) the property of a transfer: the answer itself, the start of pieces, or
// the next piece. Runs on the display thread with the lock held.
void X11Selections::TakeProperty(Transfer* t, bool first) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display_, helper_, t->property, 0, 0x1FFFFFFF, True,
                                     AnyPropertyType, &type, &format, &count, &after, &data);
  if (got != Success || type == None || (format != 8 && format != 16 && format != 32)) {
    if (data) XFree(data);
    t->state = Transfer::FAILED;
    return;
  }
  t->lastStep = Clock::now();
  if (first && type == incr_) {
    t->pieces = true;  // deleting the property asked the owner for the first piece
    XFree(data);
    return;
  }
  const size_t bytes = count * (size_t)(format / 8);
  if (t->data.size() + bytes > MAX_TRANSFER_BYTES ||
      (t->pieces && !t->data.empty() && format != t->format)) {
    t->state = Transfer::FAILED;
  } else if (t->pieces && count == 0) {
    t->state = Transfer::DONE;
    ++counts_.incrReceived;
  } else {
    t->format = format;
    AppendItems(&t->data, data, count, format);
    if (!t->pieces) t->state = Transfer::DONE;
  }
  XFree(data);
}

bool X11Selections::ReadRaw(BackendSelection selection, Atom target, std::vector<uint8_t>* out,
                            int* format) {
  const Atom atom = SelectionAtom(selection);
  const Window owner = XGetSelectionOwner(display_, atom);
  if (owner == None || owner == helper_) return false;
  // A property of its own for each of a few reads in turn, so that a late answer to a read
  // that gave up does not land in the next one.
  const Atom property = Intern("LIMNER_SELECTION_" + std::to_string(readCount_++ % 4));
  {
    std::lock_guard<std::mutex> guard(lock_);
    transfer_ = std::make_unique<Transfer>();
    transfer_->selection = atom;
    transfer_->target = target;
    transfer_->property = property;
    transfer_->lastStep = Clock::now();
    XDeleteProperty(display_, helper_, property);
    XConvertSelection(display_, atom, target, property, helper_, CurrentTime);
    XFlush(display_);
  }
  std::unique_lock<std::mutex> lk(lock_);
  Transfer* t = transfer_.get();
  while (t->state == Transfer::WAITING) {
    if (changed_.wait_until(lk, t->lastStep + STEP_TIMEOUT) == std::cv_status::timeout &&
        Clock::now() >= t->lastStep + STEP_TIMEOUT)
      t->state = Transfer::FAILED;
  }
  const bool done = t->state == Transfer::DONE;
  if (done) {
    *out = std::move(t->data);
    *format = t->format;
  }
  transfer_.reset();
  return done;
}

bool X11Selections::Read(BackendSelection selection, const std::string& type,
                         std::vector<uint8_t>* out) {
  std::lock_guard<std::mutex> one(readLock_);
  int format = 8;
  return ReadRaw(selection, Intern(type), out, &format);
}

bool X11Selections::Types(BackendSelection selection, std::vector<std::string>* types) {
  std::lock_guard<std::mutex> one(readLock_);
  std::vector<uint8_t> data;
  int format = 0;
  if (!ReadRaw(selection, targets_, &data, &format) || format != 32) return false;
  types->clear();
  for (size_t i = 0; i + 4 <= data.size(); i += 4) {
    uint32_t atom;
    std::memcpy(&atom, &data[i], 4);
    if (atom == None) continue;
    char* name = XGetAtomName(display_, atom);
    if (name) {
      types->push_back(name);
      XFree(name);
    }
  }
  return true;
}

X11TransferCounts X11Selections::Counts() {
  std::lock_guard<std::mutex> guard(lock_);
  return counts_;
}

void X11Selections::Serve() {
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> lk(lock_);
      changed_.wait(lk, [this] { return !requests_.empty(); });
      request = std::move(requests_.front());
      requests_.pop_front();
    }
    Answer(request);
  }
}

void X11Selections::Answer(const Request& request) {
  const XSelectionRequestEvent& e = request.event;
  XSelectionEvent reply = {};
  reply.type = SelectionNotify;
  reply.display = display_;
  reply.requestor = e.requestor;
  reply.selection = e.selection;
  reply.target = e.target;
  reply.property = None;
  reply.time = e.time;
  // Old programs name no property: the answer goes into one named as the target.
  const Atom property = e.property != None ? e.property : e.target;
  std::vector<std::string> types;
  if (request.source) types = request.source->Types();

  if (request.source && e.target == targets_) {
    std::vector<long> atoms = {(long)targets_, (long)timestamp_};
    for (const std::string& t : types) atoms.push_back((long)Intern(t));
    XChangeProperty(display_, e.requestor, property, XA_ATOM, 32, PropModeReplace,
                    (const unsigned char*)atoms.data(), (int)atoms.size());
    reply.property = property;
  } else if (request.source && e.target == timestamp_) {
    const long since = (long)request.ownedSince;
    XChangeProperty(display_, e.requestor, property, XA_INTEGER, 32, PropModeReplace,
                    (const unsigned char*)&since, 1);
    reply.property = property;
  } else if (request.source) {
    std::vector<uint8_t> bytes;
    for (const std::string& t : types) {
      if (Intern(t) != e.target || !request.source->Render(t, &bytes)) continue;
      if (bytes.size() > MAX_PIECE_BYTES) {
        reply.property = property;
        SendPieces(e.requestor, property, e.target, bytes, &reply);
        return;
      }
      XChangeProperty(display_, e.requestor, property, e.target, 8, PropModeReplace, bytes.data(),
                      (int)bytes.size());
      reply.property = property;
      break;
    }
  }
  XSendEvent(display_, e.requestor, False, NoEventMask, (XEvent*)&reply);
  XFlush(display_);
}

// Announces the data's size with INCR, then puts each piece once the requestor has taken
// the one before, and an empty piece last.
bool X11Selections::SendPieces(Window requestor, Atom property, Atom type,
                               const std::vector<uint8_t>& data, XSelectionEvent* reply) {
  Sending sending;
  sending.requestor = requestor;
  sending.property = property;
  std::unique_lock<std::mutex> lk(lock_);
  sendings_.push_back(&sending);
  XSelectInput(display_, requestor, PropertyChangeMask);
  const long size = (long)data.size();
  XChangeProperty(display_, requestor, property, incr_, 32, PropModeReplace,
                  (const unsigned char*)&size, 1);
  XSendEvent(display_, requestor, False, NoEventMask, (XEvent*)reply);
  XFlush(display_);
  bool done = false;
  for (size_t offset = 0;;) {
    if (!changed_.wait_for(lk, STEP_TIMEOUT, [&sending] { return sending.taken; })) break;
    sending.taken = false;
    const size_t n = std::min(MAX_PIECE_BYTES, data.size() - offset);
    XChangeProperty(display_, requestor, property, type, 8, PropModeReplace, data.data() + offset,
                    (int)n);
    XFlush(display_);
    if (n == 0) {
      done = true;
      break;
    }
    offset += n;
  }
  sendings_.erase(std::find(sendings_.begin(), sendings_.end(), &sending));
  XSelectInput(display_, requestor, NoEventMask);
  XFlush(display_);
  if (done) ++counts_.incrSent;
  return done;
}
