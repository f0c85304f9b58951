"""The framework of the spell tables: a record is a file name inside a folder,
its fields, and (for spells with an id) a description and an icon glyph.

Pictures are named by shape descriptions (texture(), tower(), ...) and drawn by
art.py; nothing here draws."""

BOOK_FOLDERS = [
    "Spells/Book of Arcane/Spells/", "Spells/Book of Flame/Spells/", "Spells/Book of Stone/Spells/",
    "Spells/Book of Storm/Spells/", "Spells/Book of Frost/Spells/", "Spells/Book of Undardark/Spells/",
    "Spells/Book of Overlight/Spells/", "Spells/Book of Nature/Spells/", "Spells/Book of Seas/Spells/",
    "Spells/Book of Cogs/Spells/", "Spells/Book of Void/Spells/", "Spells/Book of Smoke/Spells/",
]

# Book index -> SpellType number (the type order is not the book order).
BOOK_TYPE = [0, 1, 3, 4, 2, 5, 6, 7, 8, 9, 10, 11]

BOOK_COLOURS = [
    (217, 91, 240), (255, 90, 42), (200, 162, 122), (255, 217, 59), (102, 224, 255), (63, 163, 77),
    (255, 246, 214), (123, 224, 58), (32, 201, 168), (168, 168, 180), (122, 82, 232), (124, 140, 166),
]
FALLBACK_COLOUR = (208, 190, 128)

ABILITY_BOOK = {
    120: 0, 139: 0, 127: 1, 124: 2, 125: 2, 137: 2, 126: 3, 129: 3, 133: 3, 134: 3, 152: 3, 153: 3,
    121: 4, 122: 4, 123: 4, 128: 4, 130: 5, 131: 5, 136: 5, 132: 6, 135: 6, 138: 6, 148: 7, 149: 7,
    151: 7, 150: 8, 154: 9, 155: 9, 180: 10, 181: 10, 204: 11,
}

# SpellCategory and ScatterPattern numbers.
BALL, BOLT, ARROW, AERIAL, TOWER, BUFF, MINION, SHIELD, BOMB, PELLET, AURA = range(11)
RANDOM_UPWARD, UNIFORM_CIRCLE, RANDOM_SCATTER, INHERIT_SOFT, UNIFORM_BURST, BRINE_RING = range(6)


def book_of_id(spell_id):
    if 0 <= spell_id < 120:
        return spell_id // 12
    if 168 <= spell_id < 180:
        return 10
    if 192 <= spell_id < 204:
        return 11
    return ABILITY_BOOK.get(spell_id, -1)


class Content:
    def __init__(self):
        self.records = {}       # content path (no extension) -> fields
        self.descriptions = {}  # id text -> {"name", "description"}
        self.icons = {}         # icon path -> (spell id or -1, glyph, level, book)
        self.pictures = {}      # picture path -> shape description

    # ---- pictures ----
    def picture(self, path, shape):
        old = self.pictures.get(path)
        if old is not None and old != shape:
            raise ValueError("picture %s described twice differently" % path)
        self.pictures[path] = shape
        return path

    def texture(self, name, kind, colour, size, **extra):
        """A projectile picture under "Spells/Spell Texture/"."""
        shape = {"kind": kind, "colour": tuple(colour), "size": tuple(size)}
        shape.update(extra)
        return self.picture("Spells/Spell Texture/%s.png" % name, shape)

    # ---- records ----
    def add(self, folder, name, fields, desc=None, glyph=None, catalogue=True, book=None):
        """A record; one with an id gets an icon and a description entry
        unless catalogue is off (a thrown child that carries an id only for
        the tally, kept out of the catalogue by having no icon). A record
        without an id gets an icon when a glyph is given: an ability a
        minion's bar shows or a map event's indicator; its colour is that of
        `book`, else of its folder's book."""
        path = folder + name
        if path in self.records:
            raise ValueError("record %s made twice" % path)
        fields = dict(fields)
        spell_id = fields.get("spell_id", -1)
        if spell_id < 0 and glyph is not None:
            if book is None:
                book = BOOK_FOLDERS.index(folder) if folder in BOOK_FOLDERS else -1
            fields.setdefault("icon", self._icon(name, (spell_id, glyph, 0, book)))
        elif spell_id >= 0 and not catalogue and glyph is not None:
            raise ValueError("%s: an icon would put it in the catalogue" % path)
        if spell_id >= 0 and catalogue:
            if desc is None or glyph is None:
                raise ValueError("%s: a spell with an id needs a description and a glyph" % path)
            fields.setdefault("description", desc)
            book = book_of_id(spell_id)
            level = 0
            if 0 <= spell_id < 120 or 168 <= spell_id < 180 or 192 <= spell_id < 204:
                slot = spell_id % 12
                level = 3 if slot >= 10 else (1 if slot % 2 == 0 else 2)
            fields.setdefault("icon", self._icon(name, (spell_id, glyph, level, book)))
            key = str(spell_id)
            if key in self.descriptions:
                raise ValueError("id %d described twice" % spell_id)
            self.descriptions[key] = {"name": fields["spell_name"], "description": desc}
        elif desc is not None:
            fields.setdefault("description", desc)
        self.records[path] = fields
        return path

    def _icon(self, name, drawing):
        icon = "Spells/Spell Sprite Sheet/icons/%s.png" % name
        if icon in self.icons:
            raise ValueError("icon %s taken twice" % icon)
        self.icons[icon] = drawing
        return icon


def ref(folder, name):
    return folder + name
