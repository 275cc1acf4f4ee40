/*
 * Turns PKCS#11 return values and failed length conversions into English message text.
 * function_error puts the name of the failing function in front of the description that
 * describe_return_value picks, while to_module_length checks a buffer length before it becomes a
 * CK_ULONG and takes its message from integer_conversion_error. The functions share nothing but
 * constants, so they can be called in any order and from any thread. A return value without its
 * own case gets the general-error text, so a description is never empty.
 */
#include "pkcs11/pkcs11_error.hpp"

#include <cstdint>
#include <limits>

namespace lom::pkcs11 {

namespace {

// Returned from two places, the CKR_GENERAL_ERROR case and the default branch, so an edit here
// changes the message for unknown values too.
constexpr std::string_view kGeneralError =
    "Some horrible, unrecoverable error has occurred.  In the worst case, it is possible that the function "
    "only partially succeeded, and that the computer and/or token is in an inconsistent state.";

// Ends up between the parentheses that integer_conversion_error writes, hence no capital letter
// and no full stop.
constexpr std::string_view kOutOfRange = "out of range integral type conversion attempted";

}  // namespace

// The returned view points at string literals or at the constant above, which live as long as the
// program, so callers may keep it without copying. The order of the cases has no effect, but two
// labels with the same numeric value do not compile.
std::string_view describe_return_value(CK_RV rv) {
  switch (rv) {
    // Success yields only its name. This function does not tell success from failure, so callers
    // test for CKR_OK themselves; otherwise function_error would produce a message ending in
    // "PKCS11 error: CKR_OK".
    case CKR_OK:
      return "CKR_OK";
    case CKR_CANCEL:
      // Adjacent literals are joined with nothing between them, so each piece carries its own
      // trailing space. Without it this text would read "CKN_SURRENDERcallback". The source line
      // breaks do not show up in the message.
      return "When a function executing in serial with an application decides to give the application a "
             "chance to do some work, it calls an application-supplied function with a CKN_SURRENDER "
             "callback "
             "(see Section 5.16).  If the callback returns the value CKR_CANCEL, then the function aborts "
             "and "
             "returns CKR_FUNCTION_CANCELED.";
    case CKR_HOST_MEMORY:
      return "The computer that the Cryptoki library is running on has insufficient memory to perform the "
             "requested function.";
    // pkcs11_sign compares the slot id with a fresh slot list before it opens a session, so there
    // this value points to a slot that went away after the listing.
    case CKR_SLOT_ID_INVALID:
      return "The specified slot ID is not valid.";
    case CKR_GENERAL_ERROR:
      // The same text as the default branch. The message alone therefore cannot tell a real
      // CKR_GENERAL_ERROR from a value this table does not know.
      return kGeneralError;
    case CKR_FUNCTION_FAILED:
      return "The requested function could not be performed, but detailed information about why not is not "
             "available in this error return.  If the failed function uses a session, it is possible that "
             "the "
             "CK_SESSION_INFO structure that can be obtained by calling C_GetSessionInfo will hold useful "
             "information about what happened in its ulDeviceError field.  In any event, although the "
             "function "
             "call failed, the situation is not necessarily totally hopeless, as it is likely to be when "
             "CKR_GENERAL_ERROR is returned.  Depending on what the root cause of the error actually was, it "
             "is "
             "possible that an attempt to make the exact same function call again would succeed.";
    case CKR_ARGUMENTS_BAD:
      return "This is a rather generic error code which indicates that the arguments supplied to the "
             "Cryptoki "
             "function were in some way not appropriate.";
    // A non-blocking wait for slot events answers this when nothing has happened, so code that
    // polls has to test for it before asking for an error text.
    case CKR_NO_EVENT:
      return "This value can only be returned by C_GetSlotEvent.  It is returned when C_GetSlotEvent is "
             "called "
             "in non-blocking mode and there are no new slot events to return.";
    // This value and CKR_CANT_LOCK depend on the arguments given to C_Initialize: here the flag
    // that forbids the library to create threads, there the choice between system locking and
    // mutex functions supplied by the application.
    case CKR_NEED_TO_CREATE_THREADS:
      return "This value can only be returned by C_Initialize.  It is returned when two conditions hold: 1. "
             "The "
             "application called C_Initialize in a way which tells the Cryptoki library that application "
             "threads executing calls to the library cannot use native operating system methods to spawn new "
             "threads. 2. The library cannot function properly without being able to spawn new threads in "
             "the "
             "above fashion.";
    case CKR_CANT_LOCK:
      return "This value can only be returned by C_Initialize.  It means that the type of locking requested "
             "by "
             "the application for thread-safety is not available in this library, and so the application "
             "cannot make use of this library in the specified fashion.";
    case CKR_ATTRIBUTE_READ_ONLY:
      return "An attempt was made to set a value for an attribute which may not be set by the application, "
             "or "
             "which may not be modified by the application.  See Section 4.1 for more information.";
    // C_GetAttributeValue can return this although other attributes of the same template were
    // filled in. The ones that could not be read have their length set to
    // CK_UNAVAILABLE_INFORMATION.
    case CKR_ATTRIBUTE_SENSITIVE:
      return "An attempt was made to obtain the value of an attribute of an object which cannot be satisfied "
             "because the object is either sensitive or un-extractable.";
    // When attributes are read, this can simply mean that the object has no such attribute, not
    // that the constant in the template is wrong.
    case CKR_ATTRIBUTE_TYPE_INVALID:
      return "An invalid attribute type was specified in a template.  See Section 4.1 for more information.";
    case CKR_ATTRIBUTE_VALUE_INVALID:
      return "An invalid value was specified for a particular attribute in a template.  See Section 4.1 for "
             "more information.";
    case CKR_ACTION_PROHIBITED:
      return "This value can only be returned by C_CopyObject, C_SetAttributeValue and C_DestroyObject. It "
             "denotes that the action may not be taken, either because of underlying policy restrictions on "
             "the token, or because the object has the the relevant CKA_COPYABLE, CKA_MODIFIABLE or "
             "CKA_DESTROYABLE policy attribute set to CK_FALSE.";
    // This value and the next form a pair with a fixed priority: if the length is already wrong,
    // the length code is the one to report. Several later pairs follow the same pattern.
    case CKR_DATA_INVALID:
      return "The plaintext input data to a cryptographic operation is invalid.  This return value has lower "
             "priority than CKR_DATA_LEN_RANGE.";
    // The limit depends on the mechanism. Plain CKM_RSA_PKCS needs 11 bytes of padding, so a
    // 2048-bit key (256 bytes) takes at most 245 bytes of data. CKM_SHA256_RSA_PKCS, which
    // pkcs11_sign uses, hashes first, so the size of the data does not meet that limit.
    case CKR_DATA_LEN_RANGE:
      return "The plaintext input data to a cryptographic operation has a bad length.  Depending on the "
             "operation\u2019s mechanism, this could mean that the plaintext data is too short, too long, or "
             "is "
             "not a multiple of some particular block size.  This return value has higher priority than "
             "CKR_DATA_INVALID.";
    case CKR_DEVICE_ERROR:
      return "Some problem has occurred with the token and/or slot.  This error code can be returned by more "
             "than just the functions mentioned above; in particular, it is possible for C_GetSlotInfo to "
             "return CKR_DEVICE_ERROR.";
    case CKR_DEVICE_MEMORY:
      return "The token does not have sufficient memory to perform the requested function.";
    // A token pulled out can show up under several codes, depending on timing: this one during a
    // call, CKR_TOKEN_NOT_PRESENT if it was gone before the call, and CKR_SESSION_HANDLE_INVALID
    // when an old session is used afterwards.
    case CKR_DEVICE_REMOVED:
      return "The token was removed from its slot during the execution of the function.";
    // The table covers the API broadly, not just the calls that discovery and signing need;
    // pkcs11_sign, for one, never decrypts.
    case CKR_ENCRYPTED_DATA_INVALID:
      return "The encrypted input to a decryption operation has been determined to be invalid ciphertext.  "
             "This "
             "return value has lower priority than CKR_ENCRYPTED_DATA_LEN_RANGE.";
    case CKR_ENCRYPTED_DATA_LEN_RANGE:
      return "The ciphertext input to a decryption operation has been determined to be invalid ciphertext "
             "solely on the basis of its length.  Depending on the operation\u2019s mechanism, this could "
             "mean "
             "that the ciphertext is too short, too long, or is not a multiple of some particular block "
             "size.  "
             "This return value has higher priority than CKR_ENCRYPTED_DATA_INVALID.";
    // Not necessarily a fault: a PIN prompt dismissed on the reader's own keypad can end here too.
    case CKR_FUNCTION_CANCELED:
      return "The function was canceled in mid-execution.  This happens to a cryptographic function if the "
             "function makes a CKN_SURRENDER application callback which returns CKR_CANCEL (see CKR_CANCEL). "
             "It "
             "also happens to a function that performs PIN entry through a protected path. The method used "
             "to "
             "cancel a protected path PIN entry operation is device dependent.";
    case CKR_FUNCTION_NOT_PARALLEL:
      return "There is currently no function executing in parallel in the specified session.  This is a "
             "legacy "
             "error code which is only returned by the legacy functions C_GetFunctionStatus and "
             "C_CancelFunction.";
    // Modules fill their function list with stubs, so a non-null function pointer does not prove
    // that the function is supported. The gap appears only here, when the call is made.
    case CKR_FUNCTION_NOT_SUPPORTED:
      return "The requested function is not supported by this Cryptoki library.  Even unsupported functions "
             "in "
             "the Cryptoki API should have a \u201cstub\u201d in the library; this stub should simply return "
             "the "
             "value CKR_FUNCTION_NOT_SUPPORTED.";
    // Handles have a meaning only within the running, initialised module and must not be stored
    // for later. pkcs11_sign takes its key handles from a search in the same session it signs
    // with.
    case CKR_KEY_HANDLE_INVALID:
      return "The specified key handle is not valid.  It may be the case that the specified handle is a "
             "valid "
             "handle for an object which is not a key.  We reiterate here that 0 is never a valid key "
             "handle.";
    case CKR_KEY_SIZE_RANGE:
      return "Although the requested keyed cryptographic operation could in principle be carried out, this "
             "Cryptoki library (or the token) is unable to actually do it because the supplied key\u2018s "
             "size "
             "is outside the range of key sizes that it can handle.";
    // An EC key used with an RSA mechanism such as CKM_SHA256_RSA_PKCS is a typical case.
    case CKR_KEY_TYPE_INCONSISTENT:
      return "The specified key is not the correct type of key to use with the specified mechanism.  This "
             "return value has a higher priority than CKR_KEY_FUNCTION_NOT_PERMITTED.";
    // This case and the next two belong to C_SetOperationState and differ only in what is wrong
    // with the key: one was given but not wanted, a different one was given, or a needed one is
    // absent. The names are close, so check the constant when moving a text.
    case CKR_KEY_NOT_NEEDED:
      return "An extraneous key was supplied to C_SetOperationState.  For example, an attempt was made to "
             "restore a session that had been performing a message digesting operation, and an encryption "
             "key "
             "was supplied.";
    case CKR_KEY_CHANGED:
      return "This value is only returned by C_SetOperationState.  It indicates that one of the keys "
             "specified "
             "is not the same key that was being used in the original saved session.";
    case CKR_KEY_NEEDED:
      return "This value is only returned by C_SetOperationState.  It indicates that the session state "
             "cannot "
             "be restored because C_SetOperationState needs to be supplied with one or more keys that were "
             "being used in the original saved session.";
    case CKR_KEY_INDIGESTIBLE:
      return "This error code can only be returned by C_DigestKey.  It indicates that the value of the "
             "specified key cannot be digested for some reason (perhaps the key isn\u2019t a secret key, or "
             "perhaps the token simply can\u2019t digest this kind of key).";
    // pkcs11_sign searches for keys with CKA_SIGN set to true, which leaves out keys that the
    // token does not mark for signing and that would be refused with this code.
    case CKR_KEY_FUNCTION_NOT_PERMITTED:
      return "An attempt has been made to use a key for a cryptographic purpose that the key\u2019s "
             "attributes "
             "are not set to allow it to do.  For example, to use a key for performing encryption, that key "
             "MUST have its CKA_ENCRYPT attribute set to CK_TRUE (the fact that the key MUST have a "
             "CKA_ENCRYPT "
             "attribute implies that the key cannot be a private key).  This return value has lower priority "
             "than CKR_KEY_TYPE_INCONSISTENT.";
    // This case and the next separate ability from policy: here the token cannot wrap the key
    // although its attributes permit it, there CKA_EXTRACTABLE forbids it.
    case CKR_KEY_NOT_WRAPPABLE:
      return "Although the specified private or secret key does not have its CKA_EXTRACTABLE attribute set "
             "to "
             "CK_FALSE, Cryptoki (or the token) is unable to wrap the key as requested (possibly the token "
             "can "
             "only wrap a given key with certain types of keys, and the wrapping key specified is not one of "
             "these types).  Compare with CKR_KEY_UNEXTRACTABLE.";
    case CKR_KEY_UNEXTRACTABLE:
      return "The specified private or secret key can\u2019t be wrapped because its CKA_EXTRACTABLE "
             "attribute "
             "is set to CK_FALSE.  Compare with CKR_KEY_NOT_WRAPPABLE.";
    // A token that offers only CKM_RSA_PKCS, and leaves the hashing to the application, would
    // refuse CKM_SHA256_RSA_PKCS with this value.
    case CKR_MECHANISM_INVALID:
      return "An invalid mechanism was specified to the cryptographic operation.  This error code is an "
             "appropriate return value if an unknown mechanism was specified or if the mechanism specified "
             "cannot be used in the selected token with the selected function.";
    // CKM_SHA256_RSA_PKCS takes no parameter. Mechanisms such as RSA-PSS do, with a hash, a mask
    // function and a salt length that have to fit together.
    case CKR_MECHANISM_PARAM_INVALID:
      return "Invalid parameters were supplied to the mechanism specified to the cryptographic operation.  "
             "Which parameter values are supported by a given mechanism can vary from token to token.";
    // The counterpart of CKR_KEY_HANDLE_INVALID for calls that take any kind of object, such as
    // reading attributes.
    case CKR_OBJECT_HANDLE_INVALID:
      return "The specified object handle is not valid.  We reiterate here that 0 is never a valid object "
             "handle.";
    // An object search counts as an operation until C_FindObjectsFinal ends it. A search left open
    // therefore surfaces later, as a failure of the next search in that session, far from its
    // cause.
    case CKR_OPERATION_ACTIVE:
      return "There is already an active operation (or combination of active operations) which prevents "
             "Cryptoki from activating the specified operation.  For example, an active object-searching "
             "operation would prevent Cryptoki from activating an encryption operation with C_EncryptInit.  "
             "Or, an active digesting operation and an active encryption operation would prevent Cryptoki "
             "from "
             "activating a signature operation.  Or, on a token which doesn\u2019t support simultaneous dual "
             "cryptographic operations in a session (see the description of the CKF_DUAL_CRYPTO_OPERATIONS "
             "flag in the CK_TOKEN_INFO structure), an active signature operation would prevent Cryptoki "
             "from "
             "activating an encryption operation.";
    // A failed C_Sign normally ends the operation that C_SignInit began, so a second attempt has
    // to start again with C_SignInit. CKR_BUFFER_TOO_SMALL is the exception.
    case CKR_OPERATION_NOT_INITIALIZED:
      return "There is no active operation of an appropriate type in the specified session.  For example, an "
             "application cannot call C_Encrypt in a session without having called C_EncryptInit first to "
             "activate an encryption operation.";
    // Tokens commonly count wrong attempts, so repeating a login with the same PIN can lead to
    // CKR_PIN_LOCKED. A retry needs a newly entered PIN.
    case CKR_PIN_INCORRECT:
      return "The specified PIN is incorrect, i.e., does not match the PIN stored on the token.  More "
             "generally-- when authentication to the token involves something other than a PIN-- the attempt "
             "to authenticate the user has failed.";
    // By their texts, this value, CKR_PIN_LEN_RANGE and CKR_PIN_TOO_WEAK judge a new PIN that is
    // being set, whereas CKR_PIN_INCORRECT judges one offered for login.
    case CKR_PIN_INVALID:
      return "The specified PIN has invalid characters in it.  This return code only applies to functions "
             "which "
             "attempt to set a PIN.";
    case CKR_PIN_LEN_RANGE:
      return "The specified PIN is too long or too short.  This return code only applies to functions which "
             "attempt to set a PIN.";
    case CKR_PIN_EXPIRED:
      return "The specified PIN has expired, and the requested operation cannot be carried out unless "
             "C_SetPIN "
             "is called to change the PIN value.  Whether or not the normal user\u2019s PIN on a token ever "
             "expires varies from token to token.";
    // From here on the right PIN is refused as well. The usual way out is for the security officer
    // to set a new one with C_InitPIN.
    case CKR_PIN_LOCKED:
      return "The specified PIN is \u201clocked\u201d, and cannot be used.  That is, because some particular "
             "number of failed authentication attempts has been reached, the token is unwilling to permit "
             "further attempts at authentication.  Depending on the token, the specified PIN may or may not "
             "remain locked indefinitely.";
    case CKR_SESSION_CLOSED:
      return "The session was closed during the execution of the function.  Note that, as stated in "
             "[PKCS11-UG], the behavior of Cryptoki is undefined if multiple threads of an application "
             "attempt "
             "to access a common Cryptoki session simultaneously.  Therefore, there is actually no guarantee "
             "that a function invocation could ever return the value CKR_SESSION_CLOSED.  An example of "
             "multiple threads accessing a common session simultaneously is where one thread is using a "
             "session when another thread closes that same session.";
    // The limits are ulMaxSessionCount and ulMaxRwSessionCount in CK_TOKEN_INFO. The read/write
    // session of pkcs11_sign counts against both, the read-only one of discovery only against the
    // first.
    case CKR_SESSION_COUNT:
      return "This value can only be returned by C_OpenSession.  It indicates that the attempt to open a "
             "session failed, either because the token has too many sessions already open, or because the "
             "token has too many read/write sessions already open.";
    case CKR_SESSION_HANDLE_INVALID:
      return "The specified session handle was invalid at the time that the function was invoked.  Note that "
             "this can happen if the session\u2019s token is removed before the function invocation, since "
             "removing a token closes all sessions with it.";
    // Both open_session calls in pkcs11_commands.cpp pass CKF_SERIAL_SESSION. A call to
    // C_OpenSession without that flag is what brings up this value.
    case CKR_SESSION_PARALLEL_NOT_SUPPORTED:
      return "The specified token does not support parallel sessions.  This is a legacy error code\u2014in "
             "Cryptoki Version 2.01 and up, no token supports parallel sessions.  "
             "CKR_SESSION_PARALLEL_NOT_SUPPORTED can only be returned by C_OpenSession, and it is only "
             "returned "
             "when C_OpenSession is called in a particular [deprecated] way.";
    case CKR_SESSION_READ_ONLY:
      return "The specified session was unable to accomplish the desired action because it is a read-only "
             "session.  This return value has lower priority than CKR_TOKEN_WRITE_PROTECTED.";
    case CKR_SESSION_EXISTS:
      return "This value can only be returned by C_InitToken.  It indicates that a session with the token is "
             "already open, and so the token cannot be initialized.";
    // This case and the next are two sides of one rule: a security officer login and a read-only
    // session cannot exist on a token at the same time. Which code appears depends on which of the
    // two came first.
    case CKR_SESSION_READ_ONLY_EXISTS:
      return "A read-only session already exists, and so the SO cannot be logged in.";
    case CKR_SESSION_READ_WRITE_SO_EXISTS:
      return "A read/write SO session already exists, and so a read-only session cannot be opened.";
    // An RSA signature is as long as the modulus. With a 2048-bit key, 256 wrong bytes give this
    // value, while 255 bytes give CKR_SIGNATURE_LEN_RANGE without any need to look at the
    // contents.
    case CKR_SIGNATURE_INVALID:
      return "The provided signature/MAC is invalid.  This return value has lower priority than "
             "CKR_SIGNATURE_LEN_RANGE.";
    case CKR_SIGNATURE_LEN_RANGE:
      return "The provided signature/MAC can be seen to be invalid solely on the basis of its length.  This "
             "return value has higher priority than CKR_SIGNATURE_INVALID.";
    // This and the next value concern templates that create objects. A search template that
    // matches nothing is no error but yields an empty result, which pkcs11_sign handles separately
    // as a missing signing key.
    case CKR_TEMPLATE_INCOMPLETE:
      return "The template specified for creating an object is incomplete, and lacks some necessary "
             "attributes.  See Section 4.1 for more information.";
    case CKR_TEMPLATE_INCONSISTENT:
      return "The template specified for creating an object has conflicting attributes.  See Section 4.1 for "
             "more information.";
    case CKR_TOKEN_NOT_PRESENT:
      return "The token was not present in its slot at the time that the function was invoked.";
    // Something is in the slot, but the module does not know it, for instance a card from another
    // vendor. An empty slot gives CKR_TOKEN_NOT_PRESENT.
    case CKR_TOKEN_NOT_RECOGNIZED:
      return "The Cryptoki library and/or slot does not recognize the token in the slot.";
    case CKR_TOKEN_WRITE_PROTECTED:
      return "The requested action could not be performed because the token is write-protected.  This return "
             "value has higher priority than CKR_SESSION_READ_ONLY.";
    // Unwrapping involves two keys, the one that unwraps and the one that comes out. This case and
    // the next two repeat the handle, size and type errors of ordinary keys for the first of them,
    // so that the code tells which key is at fault.
    case CKR_UNWRAPPING_KEY_HANDLE_INVALID:
      return "This value can only be returned by C_UnwrapKey.  It indicates that the key handle specified to "
             "be "
             "used to unwrap another key is not valid.";
    case CKR_UNWRAPPING_KEY_SIZE_RANGE:
      return "This value can only be returned by C_UnwrapKey.  It indicates that although the requested "
             "unwrapping operation could in principle be carried out, this Cryptoki library (or the token) "
             "is "
             "unable to actually do it because the supplied key\u2019s size is outside the range of key "
             "sizes "
             "that it can handle.";
    case CKR_UNWRAPPING_KEY_TYPE_INCONSISTENT:
      return "This value can only be returned by C_UnwrapKey.  It indicates that the type of the key "
             "specified "
             "to unwrap another key is not consistent with the mechanism specified for unwrapping.";
    // Login belongs to the token, not to a single session: all sessions an application has with
    // the token share it. A second session can thus get this value on its first login attempt.
    case CKR_USER_ALREADY_LOGGED_IN:
      return "This value can only be returned by C_Login.  It indicates that the specified user cannot be "
             "logged into the session, because it is already logged into the session.  For example, if an "
             "application has an open SO session, and it attempts to log the SO into it, it will receive "
             "this "
             "error code.";
    // A search made without a login does not fail with this value; private objects are just left
    // out of the result. That is why the login in pkcs11_sign has to come before its key search,
    // or the list could be empty.
    case CKR_USER_NOT_LOGGED_IN:
      return "The desired action cannot be performed because the appropriate user (or an appropriate user) "
             "is "
             "not logged in.  One example is that a session cannot be logged out unless it is logged in.  "
             "Another example is that a private object cannot be created on a token unless the session "
             "attempting to create it is logged in as the normal user.  A final example is that "
             "cryptographic "
             "operations on certain tokens cannot be performed unless the normal user is logged in.";
    // Typical of a new token that has been initialised but has no user PIN yet. Entering another
    // PIN does not help.
    case CKR_USER_PIN_NOT_INITIALIZED:
      return "This value can only be returned by C_Login.  It indicates that the normal user\u2019s PIN has "
             "not "
             "yet been initialized with C_InitPIN.";
    case CKR_USER_TYPE_INVALID:
      return "An invalid value was specified as a CK_USER_TYPE.  Valid types are CKU_SO, CKU_USER, and "
             "CKU_CONTEXT_SPECIFIC.";
    // Differs from CKR_USER_ALREADY_LOGGED_IN in who holds the login: there the same user, here
    // the other one, who must log out first.
    case CKR_USER_ANOTHER_ALREADY_LOGGED_IN:
      return "This value can only be returned by C_Login.  It indicates that the specified user cannot be "
             "logged into the session, because another user is already logged into the session.  For "
             "example, "
             "if an application has an open SO session, and it attempts to log the normal user into it, it "
             "will "
             "receive this error code.";
    case CKR_USER_TOO_MANY_TYPES:
      return "An attempt was made to have more distinct users simultaneously logged into the token than the "
             "token and/or library permits.  For example, if some application has an open SO session, and "
             "another application attempts to log the normal user into a session, the attempt may return "
             "this "
             "error.  It is not required to, however.  Only if the simultaneous distinct users cannot be "
             "supported does C_Login have to return this value.  Note that this error code generalizes to "
             "true "
             "multi-user tokens.";
    // Here the wrapped data is at fault, not the key that unwraps it; the CKR_UNWRAPPING_KEY
    // values cover that one.
    case CKR_WRAPPED_KEY_INVALID:
      return "This value can only be returned by C_UnwrapKey.  It indicates that the provided wrapped key is "
             "not valid.  If a call is made to C_UnwrapKey to unwrap a particular type of key (i.e., some "
             "particular key type is specified in the template provided to C_UnwrapKey), and the wrapped key "
             "provided to C_UnwrapKey is recognizably not a wrapped key of the proper type, then C_UnwrapKey "
             "should return CKR_WRAPPED_KEY_INVALID.  This return value has lower priority than "
             "CKR_WRAPPED_KEY_LEN_RANGE.";
    case CKR_WRAPPED_KEY_LEN_RANGE:
      return "This value can only be returned by C_UnwrapKey.  It indicates that the provided wrapped key "
             "can "
             "be seen to be invalid solely on the basis of its length.  This return value has higher "
             "priority "
             "than CKR_WRAPPED_KEY_INVALID.";
    // This case and the next two mirror the CKR_UNWRAPPING_KEY group for the opposite direction,
    // C_WrapKey. The texts are nearly alike, so a change to one group usually concerns the other.
    case CKR_WRAPPING_KEY_HANDLE_INVALID:
      return "This value can only be returned by C_WrapKey.  It indicates that the key handle specified to "
             "be "
             "used to wrap another key is not valid.";
    case CKR_WRAPPING_KEY_SIZE_RANGE:
      return "This value can only be returned by C_WrapKey.  It indicates that although the requested "
             "wrapping "
             "operation could in principle be carried out, this Cryptoki library (or the token) is unable to "
             "actually do it because the supplied wrapping key\u2019s size is outside the range of key sizes "
             "that it can handle.";
    case CKR_WRAPPING_KEY_TYPE_INCONSISTENT:
      return "This value can only be returned by C_WrapKey.  It indicates that the type of the key specified "
             "to "
             "wrap another key is not consistent with the mechanism specified for wrapping.";
    // A token without any random number generator reports the next value instead, because that one
    // has priority.
    case CKR_RANDOM_SEED_NOT_SUPPORTED:
      return "This value can only be returned by C_SeedRandom.  It indicates that the token\u2019s random "
             "number generator does not accept seeding from an application.  This return value has lower "
             "priority than CKR_RANDOM_NO_RNG.";
    case CKR_RANDOM_NO_RNG:
      return "This value can be returned by C_SeedRandom and C_GenerateRandom.  It indicates that the "
             "specified "
             "token doesn\u2019t have a random number generator.  This return value has higher priority than "
             "CKR_RANDOM_SEED_NOT_SUPPORTED.";
    case CKR_DOMAIN_PARAMS_INVALID:
      return "Invalid or unsupported domain parameters were supplied to the function.  Which representation "
             "methods of domain parameters are supported by a given mechanism can vary from token to token.";
    case CKR_CURVE_NOT_SUPPORTED:
      return "This curve is not supported by this token.  Used with Elliptic Curve mechanisms.";
    // Not a final failure. The module writes the needed length back and keeps the operation
    // active, so the same call can be repeated with a larger buffer, for example 256 bytes for a
    // signature with a 2048-bit RSA key.
    case CKR_BUFFER_TOO_SMALL:
      return "The output of the function is too large to fit in the supplied buffer.";
    // The restoring side of saved operations; CKR_STATE_UNSAVEABLE below is the saving side.
    case CKR_SAVED_STATE_INVALID:
      return "This value can only be returned by C_SetOperationState.  It indicates that the supplied saved "
             "cryptographic operations state is invalid, and so it cannot be restored to the specified "
             "session.";
    case CKR_INFORMATION_SENSITIVE:
      return "The information requested could not be obtained because the token considers it sensitive, and "
             "is "
             "not able or willing to reveal it.";
    case CKR_STATE_UNSAVEABLE:
      return "The cryptographic operations state of the specified session cannot be saved for some reason "
             "(possibly the token is simply unable to save the current state).  This return value has lower "
             "priority than CKR_OPERATION_NOT_INITIALIZED.";
    // Also the answer after C_Finalize, so sessions and handles must not be used once the module
    // has been finalised.
    case CKR_CRYPTOKI_NOT_INITIALIZED:
      return "This value can be returned by any function other than C_Initialize and C_GetFunctionList.  It "
             "indicates that the function cannot be executed because the Cryptoki library has not yet been "
             "initialized by a call to C_Initialize.";
    // Initialisation counts for the whole process. If another component has already initialised
    // the same module, a second C_Initialize gets this value although the module is ready for use.
    case CKR_CRYPTOKI_ALREADY_INITIALIZED:
      return "This value can only be returned by C_Initialize.  It means that the Cryptoki library has "
             "already "
             "been initialized (by a previous call to C_Initialize which did not have a matching C_Finalize "
             "call).";
    // This and the next value come from mutex functions, which the application itself may supply
    // to C_Initialize, so the origin can lie outside the module.
    case CKR_MUTEX_BAD:
      return "This error code can be returned by mutex-handling functions that are passed a bad mutex object "
             "as "
             "an argument.  Unfortunately, it is possible for such a function not to recognize a bad mutex "
             "object.  There is therefore no guarantee that such a function will successfully detect bad "
             "mutex "
             "objects and return this value.";
    case CKR_MUTEX_NOT_LOCKED:
      return "This error code can be returned by mutex-unlocking functions.  It indicates that the mutex "
             "supplied to the mutex-unlocking function was not locked.";
    // With this value the one-time password was rejected; with CKR_NEXT_OTP it was correct and a
    // further one is requested. The two call for different prompts.
    case CKR_NEW_PIN_MODE:
      return "The supplied OTP was not accepted and the library requests a new OTP computed using a new PIN. "
             "The new PIN is set through means out of scope for this document.";
    case CKR_NEXT_OTP:
      return "The supplied OTP was correct but indicated a larger than normal drift in the token's internal "
             "state (e.g. clock, counter). To ensure this was not due to a temporary problem, the "
             "application "
             "should provide the next one-time password to the library for verification.";
    case CKR_EXCEEDED_MAX_ITERATIONS:
      return "An iterative algorithm (for key pair generation, domain parameter generation etc.) failed "
             "because "
             "we have exceeded the maximum number of iterations.  This error code has precedence over "
             "CKR_FUNCTION_FAILED. Examples of iterative algorithms include DSA signature generation (retry "
             "if "
             "either r = 0 or s = 0) and generation of DSA primes p and q specified in FIPS 186-4.";
    // Later cryptographic calls report only CKR_GENERAL_ERROR, so the first message is the one
    // that names the cause.
    case CKR_FIPS_SELF_TEST_FAILED:
      return "A FIPS 140-2 power-up self-test or conditional self-test failed.  The token entered an error "
             "state.  Future calls to cryptographic functions on the token will return CKR_GENERAL_ERROR.  "
             "CKR_FIPS_SELF_TEST_FAILED has a higher precedence over CKR_GENERAL_ERROR. This error may be "
             "returned by C_Initialize, if a power-up self-test  failed, by C_GenerateRandom or "
             "C_SeedRandom, "
             "if the continuous random number generator test failed, or by C_GenerateKeyPair, if the "
             "pair-wise "
             "consistency test failed.";
    // Comes from a module that is already loaded and cannot load a library of its own. If the
    // module itself fails to load, there is no CK_RV at all, and ModuleLibrary::load reports the
    // system error instead.
    case CKR_LIBRARY_LOAD_FAILED:
      return "The Cryptoki library could not load a dependent shared library.";
    case CKR_PIN_TOO_WEAK:
      return "The specified PIN is too weak so that it could be easy to guess.  If the PIN is too short, "
             "CKR_PIN_LEN_RANGE should be returned instead. This return code only applies to functions which "
             "attempt to set a PIN.";
    case CKR_PUBLIC_KEY_INVALID:
      return "The public key fails a public key validation.  For example, an EC public key fails the public "
             "key "
             "validation specified in Section 5.2.2 of ANSI X9.62. This error code may be returned by "
             "C_CreateObject, when the public key is created, or by C_VerifyInit or C_VerifyRecoverInit, "
             "when "
             "the public key is used.  It may also be returned by C_DeriveKey, in preference to  "
             "CKR_MECHANISM_PARAM_INVALID, if the other party's public key specified in the mechanism's "
             "parameters is invalid.";
    // A deliberate refusal by the user, so repeating the request automatically would only ask
    // again.
    case CKR_FUNCTION_REJECTED:
      return "The signature request is rejected by the user.";
    // Vendor values start at CKR_VENDOR_DEFINED, 0x80000000, so 0x80000001 lands here. The number
    // itself does not appear in the text; whoever needs it has to record rv separately.
    default:
      // Vendor-defined values and values of later versions are not described by v2.40.
      return kGeneralError;
  }
}

// The function name is inserted unchanged, so the caller chooses its spelling. With
// "C_OpenSession" and CKR_SLOT_ID_INVALID the result is "Function::C_OpenSession: PKCS11 error:
// The specified slot ID is not valid."
std::string function_error(std::string_view function, CK_RV rv) {
  std::string text = "Function::";
  text += function;
  text += ": PKCS11 error: ";
  text += describe_return_value(rv);
  return text;
}

// The cause goes inside the parentheses as it stands. With kOutOfRange this gives "Conversion
// between integers failed (out of range integral type conversion attempted)".
std::string integer_conversion_error(std::string_view cause) {
  std::string text = "Conversion between integers failed (";
  text += cause;
  text += ')';
  return text;
}

// Converts a buffer size to the length type of the PKCS#11 API, or returns a message. Zero is
// accepted.
std::expected<CK_ULONG, std::string> to_module_length(std::size_t length) {
  // CK_ULONG has 32 bits on Windows and 64 on common 64-bit Unix systems, but the limit is the
  // same everywhere: 4294967295 passes and 4294967296 is refused. Without the check, that larger
  // value would become 0 on Windows, and the module would see an empty buffer.
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(integer_conversion_error(kOutOfRange));
  }
  // Cannot lose bits after the check above, since CK_ULONG has at least 32 bits.
  return static_cast<CK_ULONG>(length);
}

}  // namespace lom::pkcs11
