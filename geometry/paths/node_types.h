// Node-type bytes of paths: a path is an array of integer points and a parallel array of one
// byte per point. This module names the bits, walks from node to node inside a subpath (a closed
// subpath is a ring whose start is stored twice) and answers the plain queries. The functions
// work on caller-owned arrays and allocate nothing; indices are -1 for none.
#pragma once
#include <cstdint>

// Role, bits 7-6: always tested on these two bits alone.
constexpr uint8_t NODE_ROLE_MASK = 0xC0;
constexpr uint8_t NODE_MOVE = 0x00;
constexpr uint8_t NODE_LINE = 0x40;
constexpr uint8_t NODE_CURVE = 0x80;
constexpr uint8_t NODE_CONTROL = 0xC0;
// Kind, bits 5-4, meaningful on end nodes only.
constexpr uint8_t NODE_KIND_MASK = 0x30;
constexpr uint8_t NODE_CUSP = 0x00;
constexpr uint8_t NODE_SMOOTH = 0x10;
constexpr uint8_t NODE_SYMMETRIC = 0x20;
constexpr int NODE_KIND_SHIFT = 4;
// Flags.
constexpr uint8_t NODE_CLOSED = 0x08;
constexpr uint8_t NODE_MARKED = 0x04;
constexpr uint8_t NODE_GROUP_START = 0x02;
constexpr uint8_t NODE_SELECTED = 0x01;

inline uint8_t NodeRole(uint8_t type) { return type & NODE_ROLE_MASK; }
inline uint8_t NodeKind(uint8_t type) { return type & NODE_KIND_MASK; }
inline bool NodeIsControl(uint8_t type) { return NodeRole(type) == NODE_CONTROL; }
inline bool NodeIsEnd(uint8_t type) { return NodeRole(type) != NODE_CONTROL; }

// Subpath tests.
bool PathIsMoveTo(const uint8_t* types, int i);
bool PathIsSubpathLast(const uint8_t* types, int count, int i);
bool PathIsOpenStart(const uint8_t* types, int i);
bool PathIsOpenEnd(const uint8_t* types, int count, int i);
bool PathIsOpenEndpoint(const uint8_t* types, int count, int i);
bool PathIsClosedStart(const uint8_t* types, int i);
int PathSubpathLast(const uint8_t* types, int count, int i);

// The walk inside a subpath; an open end is its own successor, an open start its own predecessor.
int PathNextIndex(const uint8_t* types, int count, int i);
int PathPrevIndex(const uint8_t* types, int count, int i);
int PathNextNode(const uint8_t* types, int count, int i);
int PathPrevNode(const uint8_t* types, int count, int i);
int PathClosingPartner(const uint8_t* types, int count, int i);
int PathPrevControl(const uint8_t* types, int count, int i);
int PathNextControl(const uint8_t* types, int count, int i);
int PathMarkedNodeOf(const uint8_t* types, int count, int i);
// The end of a run of selected nodes: the first unselected end node from i, or -1 when the scan
// reaches the end of the arrays or a move node.
int PathNextUnselected(const uint8_t* types, int count, int i);

// Kind rules.
bool PathCanBeSmooth(const uint8_t* types, int count, int i);
bool PathCanBeSymmetric(const uint8_t* types, int count, int i);
// Nodes that splitting the segment ending at a node of this type adds.
int PathSplitNodeCount(uint8_t type);

// Counters over all nodes.
int PathCountSelectedMarked(const uint8_t* types, int count);
int PathCountSelectedOpen(const uint8_t* types, int count);
int PathCountSelectedLines(const uint8_t* types, int count);
int PathCountSelectedCurves(const uint8_t* types, int count);
