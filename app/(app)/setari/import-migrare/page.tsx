import { MigrationImportPage } from "@/components/migration/MigrationImportPage";

export default function Page() {
  return <MigrationImportPage />;
}
