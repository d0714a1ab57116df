# fish completion for zenk: options of one letter, -i and -o with a file
# name glued to them (-iTEST.INI).
function __zenk_glued_file
    set -l token (commandline -ct)
    string match -qr -- '^-[iIoO]' $token
    or return
    set -l flag (string sub -l 2 -- $token)
    for path in (__fish_complete_path (string sub -s 3 -- $token))
        echo $flag$path
    end
end

complete -c zenk -f
complete -c zenk -a '(__zenk_glued_file)'
complete -c zenk -s b -d 'list the keywords'
complete -c zenk -s d -d 'play the tune after the compile'
complete -c zenk -s h -d 'index the help file TERMHELP.SCC'
complete -c zenk -s i -d 'name of the INI file, glued: -iNAME'
complete -c zenk -s o -d 'name of the parameter file, glued: -oNAME'
complete -c zenk -s p -d 'write into the resident terminal: -pADDRESS'
complete -c zenk -s r -d 'echo the lines of the INI file'
complete -c zenk -l help -d 'the usage text'
complete -c zenk -l version -d 'the version'
