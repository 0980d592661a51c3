# fish completion for mamedot, the desktop program: its options and a text file.
complete -c mamedot -s h -l help -d 'Print a short help'
complete -c mamedot -l version -d 'Print the version'
