# Makes FOLDER and lets only its owner through PRIVATE, a folder on its path, as a temporary
# folder inside a user's own home is: what a test needs another user to reach must not be there.
#   cmake -DFOLDER=... -DPRIVATE=... -P MakePrivateFolder.cmake
file(MAKE_DIRECTORY "${FOLDER}")
file(CHMOD "${PRIVATE}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
