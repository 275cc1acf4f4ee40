import { FOLDER_ADDRESS_SCRIPT } from "@/lib/layout/folder-address";

/** Rendered first in the root layout's head: it must run before the router reads the address. */
export function FolderAddressScript() {
  return <script dangerouslySetInnerHTML={{ __html: FOLDER_ADDRESS_SCRIPT }} />;
}
