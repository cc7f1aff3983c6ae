// Carrier of the shared precompiled test header.
