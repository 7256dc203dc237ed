tutorial_toggle -X -v ../../../docs/tutorial/toggle.vectors
