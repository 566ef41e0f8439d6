// The fixed start-up order of the shared data-access instances. A data-access class joins it
// when it lands: its place in the creation order and in the shutdown order below.
#pragma once

class Connection;

// Creates (when missing) and prepares every shared instance with the connection, in the fixed
// start-up order. A failing Prepare raises to the caller.
void PrepareSharedInstances(Connection *conn);

// Releases every shared instance in the shutdown order; failures are ignored.
void ReleaseSharedInstances();
