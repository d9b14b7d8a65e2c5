"""Test stand-in for the registration service's client package (see ../README.md)."""
