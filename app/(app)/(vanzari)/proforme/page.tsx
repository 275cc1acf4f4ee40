import { Suspense } from "react";
import { ProformasPage } from "@/components/sales-documents/SalesDocumentsPage";

export default function Page() {
  return (
    <Suspense>
      <ProformasPage />
    </Suspense>
  );
}
