#pragma once
// Thrown when a data exchange fails after the user has been told why: the exchange stops and
// the dialog stays open.
class CUserException {};
