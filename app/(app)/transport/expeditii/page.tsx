import { ShipmentsPage } from "@/components/transport/shipments/ShipmentsPage";

export default function Page() {
  return <ShipmentsPage />;
}
