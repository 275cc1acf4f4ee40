import { DocviaLinksPage } from "@/components/docvia/DocviaLinksPage";

export default function Page() {
  return <DocviaLinksPage />;
}
