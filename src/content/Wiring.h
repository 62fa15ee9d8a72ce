#pragma once

namespace glacier {

/// Binds every connection between the subsystems (see platform/Connection.h): the real targets,
/// then the stand-ins of the subsystems not built yet (NotBuiltYet.cpp). Every scene build starts
/// with it.
void WireConnections();

/// Binds the missions' connections: the daily reset, the main page's preparation, the run's
/// progress panels and the rewards (MissionsContent.cpp).
void WireMissionsConnections();

/// Binds the main page's dialog connections: preparing and re-labelling the settings, pause, rate
/// and share dialogs, and sharing (DialogsContent.cpp).
void WireDialogsConnections();

/// Binds the connections whose subsystem is not built yet to their named stand-ins. The one list
/// of what is still missing: it shrinks as those subsystems land and bind their own targets.
void BindNotBuiltYet();

/// Ends a scene build: the scene must have every connection bound. An open one is a game that
/// would silently skip a step, so the build names them on stderr and stops the program.
void RequireConnections(const char* scene);

}  // namespace glacier
