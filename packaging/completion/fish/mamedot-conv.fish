# fish completion for mamedot-conv: the subcommands, then each one's options and values.

set -l commands encode decode font check send receive console
complete -c mamedot-conv -f
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a encode -d 'UTF-8 text into one of the save forms'
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a decode -d 'A saved file into UTF-8 display text'
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a font -d 'A member of the display font family, or the web font folder'
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a check -d 'What the device would not take'
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a send -d 'Type the text into the device over its serial port'
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a receive -d "Read the device's program over its serial port"
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -a console -d "The terminal as the device's screen and keyboard"
complete -c mamedot-conv -n "not __fish_seen_subcommand_from $commands" -s V -l version -d 'Print the version'
complete -c mamedot-conv -s h -l help -d 'Print the options'

# Files are offered where a subcommand reads one.
complete -c mamedot-conv -n "__fish_seen_subcommand_from encode decode check send" -F

complete -c mamedot-conv -n "__fish_seen_subcommand_from encode" -l form -x -a 'bytes-crlf utf16 utf8 bytes-lf html 0 1 2 3 4' -d 'The save form'
complete -c mamedot-conv -n "__fish_seen_subcommand_from encode" -l ascii-space -d 'Device code 32 as an ordinary space'
complete -c mamedot-conv -n "__fish_seen_subcommand_from encode font console" -l edition -x -a '0\tMamedot 1\tMamedot-MN 2\tMamedot-1.2 3\tMamedot-MN-1.2 4\tMamedot-VI-1.2' -d 'The firmware edition'
complete -c mamedot-conv -n "__fish_seen_subcommand_from encode decode check send" -l strict -d 'Anything left out or malformed is an error'
complete -c mamedot-conv -n "__fish_seen_subcommand_from encode decode check send" -s q -l quiet -d 'No warnings or hints'
complete -c mamedot-conv -n "__fish_seen_subcommand_from check send" -l input -x -a 'auto text bytes' -d 'How IN is read'
complete -c mamedot-conv -n "__fish_seen_subcommand_from encode decode font receive" -s o -l output -r -F -d 'The output file'
complete -c mamedot-conv -n "__fish_seen_subcommand_from decode receive" -l readable -d 'ASCII and half-width katakana as people type them'
complete -c mamedot-conv -n "__fish_seen_subcommand_from font" -l format -x -a 'ttf woff' -d 'The font format'
complete -c mamedot-conv -n "__fish_seen_subcommand_from font" -l web -x -a '(__fish_complete_directories)' -d 'Write DIR/ij/font/ for sample web pages'
complete -c mamedot-conv -n "__fish_seen_subcommand_from check send" -l program-size -x -d "The device's program area in bytes"

# The device shows up as a USB serial adapter, or as a UART on a board.
complete -c mamedot-conv -n "__fish_seen_subcommand_from send receive console" -l port -x -a '(path filter /dev/tty[A-Z]* /dev/serial/by-id/* 2>/dev/null)' -d 'The serial port; for send and receive, again for each more device'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send receive" -l ports -x -d 'Every port a pattern matches, such as /dev/ttyUSB*'
complete -c mamedot-conv -n "__fish_seen_subcommand_from receive" -l force -d 'Replace the files already in the folder'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send receive console" -l baud -x -a '115200 57600 38400 19200 9600' -d 'The serial speed, 8N1'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send receive" -l echo -x -a 'auto on off' -d 'Whether the device echoes typed keys'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send" -l pace-ms -x -d 'A fixed pace of one key every N ms'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send receive" -l answer-ms -x -d "How long the device's answer may be late, in ms"
complete -c mamedot-conv -n "__fish_seen_subcommand_from send" -l no-reset -d 'Type into the program the device holds'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send receive console" -l frame-us -x -d "The device's frame in microseconds, for a simulator"
complete -c mamedot-conv -n "__fish_seen_subcommand_from send" -l no-verify -d 'Do not compare LIST with what was sent'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send" -l verify -d 'Compare LIST with what was sent, the default'
complete -c mamedot-conv -n "__fish_seen_subcommand_from send" -l save -x -d 'After a verified send, SAVE N on the device'
complete -c mamedot-conv -n "__fish_seen_subcommand_from console" -l dump-screen -r -F -d 'Write the mirrored screen at the end'
