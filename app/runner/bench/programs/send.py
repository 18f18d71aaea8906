class Other:
    def __init__(self):
        self.total = 0

    def bump(self, p):
        self.total += p


def main(n):
    other = Other()
    for i in range(1, n + 1):
        getattr(other, "bump")(i)
    print(other.total)


main(@N@)
