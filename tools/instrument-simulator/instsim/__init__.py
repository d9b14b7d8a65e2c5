"""Loopback stand-in for one instrument speaking the framed command protocol."""
