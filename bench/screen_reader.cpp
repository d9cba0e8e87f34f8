/*
 * Reads an X display's root window into vectors of 0x00RRGGBB values, either through MIT-SHM
 * images attached once in the constructor or, if any step of that setup fails, through a fresh
 * XGetImage on every read. A one-row buffer and a whole-screen buffer each keep their own image
 * and segment, and ReadRow and ReadScreen both go through Read. Each read overwrites the vector
 * that the previous read of the same kind returned. Packed puts an e2e::Image into the same form,
 * and ReadHandLeft turns the fingertip row back into an e2e::Image.
 */
#include "screen_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// Cleared before each attach, because the handler only ever sets it.
bool shmFailed = false;
// Installed only around an attach, so any X error during that sync counts as a failed attach; it
// records the error and returns instead of leaving it to Xlib's default handler, which exits.
int NoteShmFailure(Display*, XErrorEvent*) {
  shmFailed = true;
  return 0;
}

// A pixel passes only if, read as a 32-bit word in LSBFirst byte order, it holds red, green and
// blue in its low three bytes, which is what Read's mask and Packed assume.
bool DirectFormat(const XImage* image) {
  return image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
         image->green_mask == 0xff00 && image->blue_mask == 0xff;
}

}  // namespace

// One image `height` rows tall and the screen's width wide, with the segment it is attached
// through; the row buffer has height 1.
struct ScreenReader::Buffer {
  int height = 0;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
};

ScreenReader::ScreenReader(const std::string& displayName) {
  x_ = XOpenDisplay(displayName.c_str());
  if (!x_) Fail("cannot connect to " + displayName);
  width_ = DisplayWidth(x_, DefaultScreen(x_));
  height_ = DisplayHeight(x_, DefaultScreen(x_));
  row_ = new Buffer{1};
  screen_ = new Buffer{height_};
  rowPixels_.resize(static_cast<std::size_t>(width_));
  screenPixels_.resize(static_cast<std::size_t>(width_) * height_);

  // Shared memory where the server offers it; attaching can still fail (another IPC
  // namespace), which shows only as an X error, so the attach is synced and checked.
  if (XShmQueryExtension(x_)) {
    // Set before anything is tried; each failure below clears it and stops, so later buffers keep
    // no image and every read falls back to XGetImage.
    shared_ = true;
    for (Buffer* b : {row_, screen_}) {
      b->image = XShmCreateImage(x_, DefaultVisual(x_, DefaultScreen(x_)), DefaultDepth(x_, DefaultScreen(x_)),
                                 ZPixmap, nullptr, &b->shm, static_cast<unsigned>(width_),
                                 static_cast<unsigned>(b->height));
      if (!b->image) {
        shared_ = false;
        break;
      }
      // XShmCreateImage was given no data, so the segment supplies it: bytes_per_line times rows,
      // where bytes_per_line may exceed width times 4.
      b->shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(b->image->bytes_per_line) * b->height,
                            IPC_CREAT | 0600);
      if (b->shm.shmid < 0) {
        shared_ = false;
        break;
      }
      b->shm.shmaddr = b->image->data = static_cast<char*>(shmat(b->shm.shmid, nullptr, 0));
      // Marked for removal at once: the segment goes when both sides have detached, however
      // this process ends.
      shmctl(b->shm.shmid, IPC_RMID, nullptr);
      // shmat reports failure as (void*)-1; the pointers are nulled so the destructor does not
      // detach it.
      if (b->shm.shmaddr == reinterpret_cast<char*>(-1)) {
        b->shm.shmaddr = b->image->data = nullptr;
        shared_ = false;
        break;
      }
      b->shm.readOnly = False;
      shmFailed = false;
      XErrorHandler previous = XSetErrorHandler(NoteShmFailure);
      XShmAttach(x_, &b->shm);
      XSync(x_, False);
      XSetErrorHandler(previous);
      if (shmFailed) {
        shared_ = false;
        break;
      }
    }
  }
  // Checked once, on the row image; without shared memory, Read checks each image it gets instead.
  if (shared_ && !DirectFormat(row_->image)) Fail("the screen's pixels are not 32-bit RGB");
}

// Copes with half-built buffers: a segment is detached locally whenever it was mapped, but from
// the server only in shared mode.
ScreenReader::~ScreenReader() {
  for (Buffer* b : {row_, screen_}) {
    if (!b) continue;
    if (b->shm.shmaddr) {
      if (shared_) XShmDetach(x_, &b->shm);
      shmdt(b->shm.shmaddr);
    }
    if (b->image) {
      // The data is the shared segment, already released by shmdt above.
      b->image->data = nullptr;  // not Xlib's to free
      XDestroyImage(b->image);
    }
    delete b;
  }
  if (x_) XCloseDisplay(x_);
}

// Fills `out` from row `y` down for buffer.height rows; `out` must already hold width_ times that
// many values, as the constructor sizes them.
void ScreenReader::Read(Buffer& buffer, int y, std::vector<std::uint32_t>& out) {
  XImage* image = buffer.image;
  XImage* own = nullptr;
  if (shared_) {
    if (!XShmGetImage(x_, DefaultRootWindow(x_), image, 0, y, AllPlanes)) Fail("XShmGetImage failed");
  } else {
    own = image = XGetImage(x_, DefaultRootWindow(x_), 0, y, static_cast<unsigned>(width_),
                            static_cast<unsigned>(buffer.height), AllPlanes, ZPixmap);
    if (!image) Fail("XGetImage failed");
    if (!DirectFormat(image)) {
      XDestroyImage(image);
      Fail("the screen's pixels are not 32-bit RGB");
    }
  }
  for (int row = 0; row < buffer.height; ++row) {
    // Rows are stepped by bytes_per_line, not width times 4, because the image may pad each row.
    const auto* from = reinterpret_cast<const std::uint32_t*>(image->data + row * image->bytes_per_line);
    std::uint32_t* to = out.data() + static_cast<std::size_t>(row) * width_;
    // The byte above the colour is padding, not necessarily zero.
    for (int x = 0; x < width_; ++x) to[x] = from[x] & 0xffffff;
  }
  if (own) XDestroyImage(own);
}

const std::vector<std::uint32_t>& ScreenReader::ReadRow(int y) {
  Read(*row_, y, rowPixels_);
  return rowPixels_;
}

const std::vector<std::uint32_t>& ScreenReader::ReadScreen() {
  Read(*screen_, 0, screenPixels_);
  return screenPixels_;
}

// Row-major like ReadScreen, so that whole screens compare as vectors; for example Rgb{0x12, 0x34,
// 0x56} becomes 0x00123456.
std::vector<std::uint32_t> Packed(const e2e::Image& image) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(image.Width()) * image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const e2e::Rgb c = image.At(x, y);
      out[static_cast<std::size_t>(y) * image.Width() + x] = (c.red << 16) | (c.green << 8) | c.blue;
    }
  }
  return out;
}

// Unpacks the row into a one-pixel-tall image as wide as the screen.
std::optional<int> ReadHandLeft(ScreenReader& reader) {
  const std::vector<std::uint32_t>& row = reader.ReadRow(e2e::kFingertipRow);
  e2e::Image image(static_cast<int>(row.size()), 1);
  for (std::size_t x = 0; x < row.size(); ++x) {
    image.Set(static_cast<int>(x), 0,
              {static_cast<std::uint8_t>(row[x] >> 16), static_cast<std::uint8_t>(row[x] >> 8),
               static_cast<std::uint8_t>(row[x])});
  }
  return e2e::HandLeftInRow(image);
}

}  // namespace bench
