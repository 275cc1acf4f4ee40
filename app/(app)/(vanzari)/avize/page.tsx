import { Suspense } from "react";
import { DeliveryNotesPage } from "@/components/sales-documents/SalesDocumentsPage";

export default function Page() {
  return (
    <Suspense>
      <DeliveryNotesPage />
    </Suspense>
  );
}
