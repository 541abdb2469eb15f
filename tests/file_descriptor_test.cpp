// The descriptor owner closes what it holds exactly once, however it was handed on.
#include "console/command_line/file_descriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace glix {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int openNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(FileDescriptor, ClosesOnceWhenTheLastOwnerGoesAndNotWhenGivenAway) {
  const int raw = openNull();
  ASSERT_GE(raw, 0);
  {
    FileDescriptor first(raw);
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_EQ(third.get(), raw);
    EXPECT_TRUE(isOpen(raw));
  }
  EXPECT_FALSE(isOpen(raw));

  // Assigning over one closes what it held; one given away stays open.
  const int held = openNull();
  const int next = openNull();
  FileDescriptor owner(held);
  owner = FileDescriptor(next);
  EXPECT_FALSE(isOpen(held));
  const int given = owner.release();
  owner.reset();
  EXPECT_TRUE(isOpen(given));
  ::close(given);
}

TEST(FileDescriptor, ClosingNowSaysWhetherTheCloseSucceeded) {
  FileDescriptor good(openNull());
  EXPECT_EQ(good.close(), 0);
  EXPECT_FALSE(good);
  EXPECT_EQ(good.close(), 0);  // nothing left to close

  // A descriptor closed behind its back: the failure is its errno, as a writer reports it.
  const int raw = openNull();
  FileDescriptor stale(raw);
  ::close(raw);
  EXPECT_EQ(stale.close(), EBADF);
}

}  // namespace
}  // namespace glix
