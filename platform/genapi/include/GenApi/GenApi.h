/*
 * The GenApi-style node access over a camera's GenICam description:
 * node maps, typed node interfaces and their pointers. GenApi:: is the
 * short name of the versioned namespace.
 *
 * Threads: see each header. In short: one recursive lock per node map
 * serialises every node call; separate node maps are independent.
 */
#ifndef GENAPI_GENAPI_H
#define GENAPI_GENAPI_H

#include <GenICam.h>

#include <GenApi/CNodeMapFactory.h>
#include <GenApi/CNodeMapRef.h>
#include <GenApi/IBoolean.h>
#include <GenApi/ICommand.h>
#include <GenApi/IEnumEntry.h>
#include <GenApi/IEnumeration.h>
#include <GenApi/IFloat.h>
#include <GenApi/IInteger.h>
#include <GenApi/INode.h>
#include <GenApi/INodeMap.h>
#include <GenApi/IPort.h>
#include <GenApi/IRegister.h>
#include <GenApi/IString.h>
#include <GenApi/IValue.h>
#include <GenApi/Pointer.h>
#include <GenApi/Synch.h>
#include <GenApi/Types.h>

namespace GenApi = GenApi_3_0;

#endif
