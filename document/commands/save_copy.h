// File Save Copy As: a copy of the record written under a name and format chosen in the save
// dialog, after which the record still names its own file and format and keeps its modified
// and saved state; a linked image's loaded area is written as an image of its own.
#pragma once

struct DocRecord;

inline constexpr unsigned CMD_ID_FILE_SAVE_COPY = 39022;

// 1 when the copy was written; 0 when the dialog was cancelled or the write failed (told by the
// export), the file that was there kept.
int DocSaveCopyAs(DocRecord* record);
