#pragma once
// Thrown after the user has been told why an operation failed: a data exchange stops and the
// dialog stays open; a document's loading stops and the open fails without a message of its own.
class CUserException {};
