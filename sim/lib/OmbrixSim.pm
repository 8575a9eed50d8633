# Shared by the box's stand-in tools: where the box is, the call log, the
# string encoding of c_str and the escapes of the call log and remolist state.
package OmbrixSim;
use strict;
use warnings;
use Fcntl qw(:flock O_WRONLY O_APPEND O_CREAT);

# The box root, without a trailing slash. Every tool sets OMBRIX_SYSROOT
# (from its own location when the caller did not) before it loads us.
sub root {
    my $r = $ENV{OMBRIX_SYSROOT};
    die "ombrix-sim: OMBRIX_SYSROOT is not set\n" unless defined $r;
    $r =~ s{/+$}{};
    # Empty: the box laid out at its real paths, where the tools found this
    # module in /usr/lib/ombrix-sim.
    die "ombrix-sim: OMBRIX_SYSROOT is not set\n"
        if $r eq '' && !-e '/usr/lib/ombrix-sim/OmbrixSim.pm';
    return $r;
}

# A box path as a path of the file system.
sub path { return root() . $_[0] }

# A call-log field: \ TAB and newline escaped.
sub escape {
    my ($s) = @_;
    $s =~ s/\\/\\\\/g;
    $s =~ s/\t/\\t/g;
    $s =~ s/\n/\\n/g;
    return $s;
}

sub unescape {
    my ($s) = @_;
    $s =~ s/\\(.)/$1 eq 't' ? "\t" : $1 eq 'n' ? "\n" : $1/ges;
    return $s;
}

# Appends one line for this call: the tool's name, then its arguments, with
# the box root taken off arguments that lie inside the box.
sub log_call {
    my ($name, @args) = @_;
    my $r = root();
    my @fields = ($name);
    for my $a (@args) {
        my $f = $a;
        substr($f, 0, length $r) = '' if $r ne '' && index($f, "$r/") == 0;
        push @fields, $f;
    }
    my $line = join("\t", map { escape($_) } @fields) . "\n";
    my $log = "$r/var/log/calls";
    sysopen(my $fh, $log, O_WRONLY | O_APPEND | O_CREAT) or return;
    flock($fh, LOCK_EX);
    syswrite($fh, $line);
    close $fh;
}

# The box's string encoding: A-Z a-z 0-9 . _ - kept, every other byte \xHH.
sub c_str_encode {
    my ($s) = @_;
    utf8::encode($s) if utf8::is_utf8($s);
    $s =~ s/([^A-Za-z0-9._-])/sprintf('\\x%02x', ord $1)/ge;
    return $s;
}

sub c_str_decode {
    my ($s) = @_;
    $s =~ s/\\(?:x([0-9A-Fa-f]{2})|(\\))/defined $1 ? chr(hex $1) : '\\'/ge;
    return $s;
}

sub read_file {
    my ($file) = @_;
    open(my $fh, '<', $file) or return undef;
    local $/;
    my $s = <$fh>;
    close $fh;
    return $s // '';
}

# Lines of a file without their line ends; none when it is missing.
sub read_lines {
    my $s = read_file($_[0]);
    return () unless defined $s;
    return map { s/\r$//r } split /\n/, $s;
}

1;
