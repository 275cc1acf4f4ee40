import { DocsEditorPage } from "@/components/admin/docs/DocsEditorPage";

export default function Page() {
  return <DocsEditorPage />;
}
