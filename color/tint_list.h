// The tint list: palette kind 16, the named RGB base colours that tint references (model 22)
// name by index, shared by every colour context of the process through one record and kept in
// a palette file of the settings folder (first read from the shared folder, else written with
// five default colours). Lookups go through the tint context, the first colour context made;
// once it is freed they find nothing.
#pragma once
#include "color/color_rec.h"
#include "color/pal_list.h"

struct ColorContext;

extern ColorContext* g_tintContext;
// The shared record; its storage is the tint list's one storage while some context holds it.
extern PalList g_tintListRecord;

// Makes context the tint context when there is none yet.
void TintListSetContext(ColorContext* context);
// A freed context stops being the tint context.
void TintListContextFreed(ColorContext* context);

// 1 with list a copy of the record when the record has storage; else 0 with list's storage null.
int TintListFetch(PalList* list);
// The record becomes a copy of list; null: the record's storage becomes null.
void TintListPublish(const PalList* list);

// 1 when out received the referenced entry (its record with the reference's tint in byte 3);
// 0 with out untouched when the index lies beyond the list.
int ClrTintListColor(const ColorRec* reference, ColorRec* out);
// The name of a reference's entry, or of the first entry equal to a model-21 colour at tint 100,
// into out (at most size bytes); 1, or 0 when there is none.
int TintColorName(const ColorRec* colour, char* out, int size);
// Turns a model-21 colour into a reference to the entry of that colour found under name (any
// entry whose name begins with it), appending one when none is; 1, or 0 with colour unchanged.
int TintColorReference(ColorRec* colour, const char* name, int reserved);
// The index of the n-th entry (from 0) whose name begins with name (bytes compared), its record
// into out; -1 when there is none.
int TintListFindName(ColorContext* context, const char* name, ColorRec* out, int n);
// Writes the shared list to its file (beside the old one, then renamed over it).
void TintListSave();
// Writes the default tint list into the settings folder; 1, or 0 when it cannot be written.
int TintListCreateDefault();
