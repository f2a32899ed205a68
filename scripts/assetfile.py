"""Writing the generated assets: every generator writes its JSON the same way (one-space indent,
UTF-8 text as it stands, a closing newline), so a re-run over unchanged inputs leaves the
committed files byte for byte as they were."""
import json
import os


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
