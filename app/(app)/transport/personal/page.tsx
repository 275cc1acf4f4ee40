import { TransportStaffPage } from "@/components/transport/TransportStaffPage";

export default function Page() {
  return <TransportStaffPage />;
}
