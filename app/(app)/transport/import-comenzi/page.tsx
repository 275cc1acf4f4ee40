import { OrderImportPage } from "@/components/transport/planning/OrderImportPage";

export default function Page() {
  return <OrderImportPage />;
}
